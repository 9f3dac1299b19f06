#pragma once

#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Helpers/RandomHelper.h"
#include "Core/Scriptables/SurfaceID.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/IControllerHitListener.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Terrain;
}  // namespace engine

namespace Vorlun::Systems {
class SurfaceDetailsScriptable;
}  // namespace Vorlun::Systems

namespace Vorlun::Player {

// The player's steps, beside the character controller: ground steps by the surface the capsule
// touches, ladder and water steps on a timer, a double step on landing and the slide loop. One
// source plays them all.
class FootstepsController : public engine::Component, public engine::IControllerHitListener {
public:
    using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

    // ---- References
    engine::Ref<engine::AudioSource> footstepsAudio;
    uint32_t footstepsMask = 0;  // layers whose objects give ground steps
    Systems::SurfaceID surfaceID = Systems::SurfaceID::Texture;
    std::shared_ptr<Systems::SurfaceDetailsScriptable> surfaceDetails;  // without it only default steps

    // ---- Clips
    Clips defaultFootsteps;
    Clips ladderFootsteps;
    Clips waterFootsteps;

    // ---- Settings
    float playVelocity = 0.1f;  // m/s above which the player walks
    bool allowDefaultFootsteps = false;
    bool eventBasedFootsteps = false;  // ground steps come from animation events

    // ---- Slide loop
    std::shared_ptr<engine::AudioClip> slidingSound;
    float slidePlayVelocity = 1;  // m/s
    float slideVolumeSpeed = 5;     // volume per scaled second, fading in
    float slideEndVolumeSpeed = 5;  // volume per scaled second, fading out
    float slidingVolume = 0.75f;
    bool enableSlidingSound = true;

    // ---- Volumes
    float volumeJump = 0.6f;
    float volumeWalk = 0.6f;
    float volumeCrouch = 0.5f;
    float volumeRun = 0.7f;
    float volumeLadder = 0.6f;
    float volumeWater = 0.6f;

    // ---- Timing, scaled seconds
    float idleTime = 0.5f;  // the step timer's value while standing still
    float walkNextWait = 0.1f;
    float crouchNextWait = 0.1f;
    float runNextWait = 0.1f;
    float ladderNextWait = 0.1f;
    float waterNextWait = 0.1f;

    // ---- State
    engine::Ref<PlayerController> playerController;
    Kestrane::Helpers::RandomHelper rand;  // shared by every pick: two in a row never repeat
    float defaultVolume = 1;               // the source's volume at creation, restored after a slide
    float waitTime = 0;
    float nextWaitTime = 0;
    float playerVelocity = 0;
    PlayerController::CharacterState playerState = PlayerController::CharacterState::Stand;
    bool isRunning = false;
    bool isOnLadder = false;
    bool isInWater = false;
    bool isSliding = false;
    bool slidePlaying = false;
    bool slideVolState = false;  // the loop's volume is being faded
    engine::Ref<engine::GameObject> surfaceUnder;
    engine::Ref<engine::Terrain> terrainUnder;

    // ---- Operations
    // Animation events' hook when ground steps are event based.
    void PlayFootstep();
    // The controller's call on landing from a fall.
    void OnJump();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    static void Reflect(engine::TypeBuilder<FootstepsController>& type);

private:
    // The clips of the surface under the feet; empty without a database or a known surface.
    Clips SurfaceClips() const;
    // The surface clips, else the default ones when allowed; empty when neither.
    Clips StepClips() const;
    void Play(const Clips& clips, float volume);
    void WaterStep();
    void UpdateSlide(float deltaTime);
    engine::Routine Landing(Clips clips);

    bool reportedNoSource_ = false;
};

}  // namespace Vorlun::Player
