#pragma once

#include "Core/Helpers/RandomHelper.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class NavMeshAgent;
class Texture;
}  // namespace engine

namespace Vorlun::Systems {

// Footsteps of a creature moved by a navigation agent: timed by the agent's speed, or played by
// the walk and run clips' "PlayFootstep" event; the clip matches the ground under the creature.
class NPCFootsteps : public engine::Component {
public:
    struct Footstep {
        std::vector<std::shared_ptr<engine::Texture>> GroundTextures;
        std::vector<std::shared_ptr<engine::AudioClip>> StepSounds;
        static void Reflect(engine::TypeBuilder<Footstep>& type);
    };

    uint32_t footstepsMask = 1;
    engine::Ref<engine::AudioSource> footstepsAudio;
    float groundRay = 5;  // length of the ground probe
    std::vector<Footstep> npcFootsteps;
    std::vector<std::shared_ptr<engine::AudioClip>> defaultFootsteps;
    bool allowDefaultFootsteps = false;
    bool eventBasedFootsteps = false;

    float playVelocity = 0.1f;
    float walkVelocity = 0;  // speeds up to this count as walking
    float volumeWalk = 0.6f;
    float volumeRun = 0.7f;
    float walkNextWait = 0.1f;  // scaled seconds after a timed step
    float runNextWait = 0.1f;

    engine::Ref<engine::NavMeshAgent> agent;
    Kestrane::Helpers::RandomHelper rand;
    bool isWalking = false;
    float waitTime = 0;  // scaled seconds since the last timed step
    float nextWait = 0;  // 0 at first, so the first timed step plays at once

    void PlayFootstep();
    std::vector<std::shared_ptr<engine::AudioClip>> GetSurfaceFootsteps();

    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<NPCFootsteps>& type);

private:
    // The surface's clips, else the defaults when allowed; a random one of them, or none.
    std::shared_ptr<engine::AudioClip> ChooseClip();
    void Play(const std::shared_ptr<engine::AudioClip>& clip, bool walking);
};

}  // namespace Vorlun::Systems
