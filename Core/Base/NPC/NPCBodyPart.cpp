#include "Core/Base/NPC/NPCBodyPart.h"

#include "Core/Base/NPC/NPCHealth.h"

namespace Vorlun::Systems {

// Placeholder bodies: the creature's health lands with its owner.
void NPCBodyPart::ApplyDamage(int damageAmount) {
    if (NPCHealth* h = health.Get()) h->Damage(damageAmount);
}
bool NPCBodyPart::IsAlive() {
    NPCHealth* h = health.Get();
    return h && h->Health > 0;
}

void NPCBodyPart::Reflect(engine::TypeBuilder<NPCBodyPart>& type) {
    type.Base<DamageBehaviour>();
    type.Field("health", &NPCBodyPart::health);
    type.Field("isHead", &NPCBodyPart::isHead);
}

}  // namespace Vorlun::Systems
