#include "Core/Base/NPC/NPCFootsteps.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Rendering/Texture.h"

namespace Vorlun::Systems {

// Placeholder bodies: the footsteps land with their owner.
void NPCFootsteps::PlayFootstep() {}
std::vector<std::shared_ptr<engine::AudioClip>> NPCFootsteps::GetSurfaceFootsteps() { return {}; }
void NPCFootsteps::OnStart() {}
void NPCFootsteps::OnFrame() {}

void NPCFootsteps::Footstep::Reflect(engine::TypeBuilder<Footstep>& type) {
    type.Field("GroundTextures", &Footstep::GroundTextures);
    type.Field("StepSounds", &Footstep::StepSounds);
}

void NPCFootsteps::Reflect(engine::TypeBuilder<NPCFootsteps>& type) {
    type.Field("footstepsMask", &NPCFootsteps::footstepsMask);
    type.Field("footstepsAudio", &NPCFootsteps::footstepsAudio);
    type.Field("groundRay", &NPCFootsteps::groundRay);
    type.Field("npcFootsteps", &NPCFootsteps::npcFootsteps);
    type.Field("defaultFootsteps", &NPCFootsteps::defaultFootsteps);
    type.Field("allowDefaultFootsteps", &NPCFootsteps::allowDefaultFootsteps);
    type.Field("eventBasedFootsteps", &NPCFootsteps::eventBasedFootsteps);
    type.Field("playVelocity", &NPCFootsteps::playVelocity);
    type.Field("walkVelocity", &NPCFootsteps::walkVelocity);
    type.Field("volumeWalk", &NPCFootsteps::volumeWalk);
    type.Field("volumeRun", &NPCFootsteps::volumeRun);
    type.Field("walkNextWait", &NPCFootsteps::walkNextWait);
    type.Field("runNextWait", &NPCFootsteps::runNextWait);
}

}  // namespace Vorlun::Systems
