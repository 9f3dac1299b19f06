#include "Core/Base/NPC/NPCHealth.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/SkinnedMeshRenderer.h"

namespace Vorlun::Systems {

// Placeholder bodies: the creature's health lands with its owner.
void NPCHealth::Damage(int damage) { Health -= damage; }
void NPCHealth::EnableRagdoll(bool) {}
void NPCHealth::CorpseRemove() {}
void NPCHealth::OnStart() {}
void NPCHealth::OnFrame() {}

void NPCHealth::Reflect(engine::TypeBuilder<NPCHealth>& type) {
    type.Field("Hips", &NPCHealth::Hips);
    type.Field("FleshTag", &NPCHealth::FleshTag);
    type.Field("Health", &NPCHealth::Health);
    type.Field("MaxHealth", &NPCHealth::MaxHealth);
    type.Field("HtAudio", &NPCHealth::HtAudio);
    type.Field("disableHealth", &NPCHealth::disableHealth);
    type.Field("head", &NPCHealth::head);
    type.Field("allowHeadshot", &NPCHealth::allowHeadshot);
    type.Field("headshotDamage", &NPCHealth::headshotDamage);
    type.Field("corpseRemoveType", &NPCHealth::corpseRemoveType);
    type.Field("corpseTime", &NPCHealth::corpseTime);
    type.Field("enableEyesGlow", &NPCHealth::enableEyesGlow);
    type.Field("eyeRenderer", &NPCHealth::eyeRenderer);
    type.Field("isDead", &NPCHealth::isDead);
}

}  // namespace Vorlun::Systems
