#include "Core/Base/NPC/ZombieBehaviourAI.h"

#include "Core/Base/NPC/HungerPoint.h"
#include "Core/Base/NPC/NPCHealth.h"
#include "Core/Base/NPC/Waypoint.h"
#include "Core/Base/NPC/WaypointGroup.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Navigation/NavMeshAgent.h"

namespace Vorlun::Systems {

// Placeholder bodies: the state machine lands with its owner.
void ZombieBehaviourAI::OnCreate() {}
void ZombieBehaviourAI::OnStart() {}
void ZombieBehaviourAI::OnFrame() {}
void ZombieBehaviourAI::OnDisable() {}
void ZombieBehaviourAI::OnAnimatorMove() {}
void ZombieBehaviourAI::LateStart() {}
void ZombieBehaviourAI::SecondaryUpdate() {}
void ZombieBehaviourAI::OnDeath() { isDead = true; }
void ZombieBehaviourAI::HitReaction() {}
void ZombieBehaviourAI::SoundReaction(engine::Vector3, bool) {}
void ZombieBehaviourAI::OnStateEnter(const engine::AnimatorStateInfo&, const std::string&) {}
std::optional<nlohmann::ordered_json> ZombieBehaviourAI::OnSave() { return std::nullopt; }
void ZombieBehaviourAI::OnLoad(const nlohmann::ordered_json&) {}
void ZombieBehaviourAI::SetAnimatorState(bool, bool, bool, bool, bool) {}
void ZombieBehaviourAI::PlaySound(const std::shared_ptr<engine::AudioClip>&, float) {}
void ZombieBehaviourAI::PlaySoundRandom(const std::vector<std::shared_ptr<engine::AudioClip>>&, float) {}
void ZombieBehaviourAI::DestroyBehaviour(bool, bool, bool) {}
void ZombieBehaviourAI::ResetAgentForSecondary() {}
engine::Routine ZombieBehaviourAI::SleepStandup(float) { co_return; }
engine::Routine ZombieBehaviourAI::Scream(float) { co_return; }
engine::Routine ZombieBehaviourAI::Patrol(float) { co_return; }
engine::Routine ZombieBehaviourAI::EatOrAgony(float, SecondaryBehaviour, bool) { co_return; }
engine::Routine ZombieBehaviourAI::Reaction(float) { co_return; }
void ZombieBehaviourAI::PlaySoundOrDamageEvent(int) {}
void ZombieBehaviourAI::WakeUp() {}

void ZombieBehaviourAI::BehaviourSettings::Reflect(engine::TypeBuilder<BehaviourSettings>&) {}
void ZombieBehaviourAI::AISettings::Reflect(engine::TypeBuilder<AISettings>&) {}
void ZombieBehaviourAI::DamageSettings::Reflect(engine::TypeBuilder<DamageSettings>&) {}
void ZombieBehaviourAI::SensorSettings::Reflect(engine::TypeBuilder<SensorSettings>&) {}
void ZombieBehaviourAI::GizmosSettings::Reflect(engine::TypeBuilder<GizmosSettings>&) {}
void ZombieBehaviourAI::ZombieEvents::Reflect(engine::TypeBuilder<ZombieEvents>&) {}
void ZombieBehaviourAI::NPCSounds::Reflect(engine::TypeBuilder<NPCSounds>&) {}
void ZombieBehaviourAI::NPCSoundsVolume::Reflect(engine::TypeBuilder<NPCSoundsVolume>&) {}

void ZombieBehaviourAI::Reflect(engine::TypeBuilder<ZombieBehaviourAI>& type) {
    type.Base<NPCEntity>();
    type.Field("ZombieId", &ZombieBehaviourAI::ZombieId);
    type.Field("animator", &ZombieBehaviourAI::animator);
    type.Field("sleepBehaviour", &ZombieBehaviourAI::sleepBehaviour);
    type.Field("zombieBehaviour", &ZombieBehaviourAI::zombieBehaviour);
    type.Field("waypoints", &ZombieBehaviourAI::waypoints);
    type.Field("sightMask", &ZombieBehaviourAI::sightMask);
    type.Field("threatMask", &ZombieBehaviourAI::threatMask);
}

}  // namespace Vorlun::Systems
