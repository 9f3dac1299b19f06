#include "Core/Base/NPC/NPCBodyPart.h"

#include "Core/Base/NPC/NPCHealth.h"

namespace Vorlun::Systems {

// A head hit deals the fixed head damage in place of the weapon's amount.
void NPCBodyPart::ApplyDamage(int damageAmount) {
    NPCHealth* h = health.Get();
    if (!h) return;
    h->Damage(isHead ? h->headshotDamage : damageAmount);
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
