/*
 * Turns the controller's movement into step and slide sounds on one audio source. OnFrame copies
 * the controller's state, advances the step timer and plays ladder and water steps; ground steps
 * come from the contact callback or, in event mode, from PlayFootstep, and both use the copied
 * state. Timed steps share waitTime and nextWaitTime, so a step of one kind delays the next of
 * another. The slide loop borrows the same source and gives it back once it has faded out.
 */
#include "Core/Base/Player/Controller/FootstepsController.h"

#include "Core/Helpers/Utilities.h"
#include "Core/Scriptables/SurfaceDetailsScriptable.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Physics/Terrain.h"
#include "Engine/Rendering/MeshRenderer.h"

namespace Vorlun::Player {

namespace {
constexpr const char* Tag = "FootstepsController";
constexpr float LandingStepGap = 0.075f;  // scaled seconds between the two landing steps
using State = PlayerController::CharacterState;

// Prone is left out, so no timed step, be it ladder, water or ground, sounds while the player lies
// down.
bool Upright(State s) { return s == State::Stand || s == State::Crouch; }
}  // namespace

void FootstepsController::OnCreate() {
    playerController = gameObject().GetComponent<PlayerController>();
    if (engine::AudioSource* source = footstepsAudio.Get()) defaultVolume = source->volume;
}

// Reported once here rather than at every frame.
void FootstepsController::OnStart() {
    // A second lookup covers a controller that was not there at creation.
    if (!playerController.IsValid()) playerController = gameObject().GetComponent<PlayerController>();
    if (!playerController.IsValid())
        engine::LogError(Tag, "No PlayerController on " + gameObject().Path() + "; no footsteps.");
}

void FootstepsController::OnFrame() {
    PlayerController* controller = playerController.Get();
    if (!controller) return;
    // The contact and animation callbacks read these copies, so they act on the state of the last
    // OnFrame; only the grounded check asks the controller directly.
    playerVelocity = controller->velMagnitude;
    playerState = controller->characterState;
    isRunning = controller->isRunning;
    isInWater = controller->isInWater;
    isOnLadder = controller->ladderReady;
    isSliding = controller->sliding;

    const float dt = engine::Time::deltaTime();
    if (playerVelocity > playVelocity) {
        waitTime += dt;
        // With a nextWaitTime of 0.1 and frames of 0.02 s, a step falls due about every fifth
        // frame.
        if (Upright(playerState) && waitTime >= nextWaitTime) {
            // The ladder wins over water; a ladder without clips falls back to water steps if the
            // player is in water.
            if (isOnLadder) {
                if (!ladderFootsteps.empty()) {
                    Play(ladderFootsteps, volumeLadder);
                    nextWaitTime = ladderNextWait;
                } else if (isInWater) {
                    WaterStep();
                }
                // Restarted even when nothing sounded, so the next try waits a full interval
                // again.
                waitTime = 0;
            } else if (isInWater) {
                WaterStep();
            }
            // Ground steps come from the capsule's contacts.
        }
    } else {
        // Standing still presets the timer: the default idleTime of 0.5 is above the default waits
        // of 0.1, so the first step after a stop is due at once.
        waitTime = idleTime;
    }
    UpdateSlide(dt);
}

// Without water clips the timer still restarts, but nextWaitTime keeps the value of the step
// before.
void FootstepsController::WaterStep() {
    if (!waterFootsteps.empty()) {
        Play(waterFootsteps, volumeWater);
        nextWaitTime = waterNextWait;
    }
    waitTime = 0;
}

// Two flags drive the slide loop: slidePlaying tells that a slide is on, slideVolState that its
// volume still has to be faded back. When the slide ends or the speed falls to slidePlayVelocity,
// the first clears and the second keeps the fade-out going over later frames. With a slidingVolume
// of 0.75 and a speed of 5, a full fade takes 0.15 s.
void FootstepsController::UpdateSlide(float dt) {
    engine::AudioSource* source = footstepsAudio.Get();
    if (playerVelocity <= slidePlayVelocity) {
        slidePlaying = false;
    } else if (enableSlidingSound && slidingSound) {
        // Testing slidePlaying starts the loop once per slide; otherwise every frame would restart
        // the clip at volume 0.
        if (isSliding && !slidePlaying) {
            if (source) {
                source->clip = slidingSound;
                // Starts silent, as the fade-in below raises the volume from here.
                source->volume = 0;
                source->loop = true;
                source->Play();
            }
            slidePlaying = true;
            slideVolState = false;
        } else if (!isSliding) {
            slidePlaying = false;
        }
    }
    if (!source) return;

    if (slidePlaying) {
        source->volume = engine::Mathf::MoveTowards(source->volume, slidingVolume, dt * slideVolumeSpeed);
        slideVolState = true;
    } else if (slideVolState) {
        source->volume = engine::Mathf::MoveTowards(source->volume, 0, dt * slideEndVolumeSpeed);
        if (engine::Mathf::Approximately(source->volume, 0)) {
            // The source goes back to playing steps.
            source->Stop();
            source->clip = nullptr;
            source->loop = false;
            source->volume = defaultVolume;
            slideVolState = false;
        }
    }
}

// Notes the surface, then plays a ground step if one is due. Several contacts can arrive close
// together; the first that sounds resets waitTime, so the others fail the timer check as long as
// nextWaitTime is above 0.
void FootstepsController::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    if (!hit.gameObject) return;
    // Every contact counts, walls included: the landing and event steps use the last one.
    surfaceUnder = hit.gameObject;
    // Null for an object that is no terrain, which also drops the terrain of an earlier contact
    // and makes SurfaceClips go by the object.
    terrainUnder = hit.gameObject->GetComponent<engine::Terrain>();

    // A layer outside the mask gives no ground step here, though its object has already become the
    // current surface.
    if (!Kestrane::Utility::Utilities::CompareLayer(static_cast<int>(footstepsMask), hit.gameObject->layer())) return;
    if (eventBasedFootsteps || playerVelocity <= playVelocity || !Upright(playerState)) return;
    if (waitTime < nextWaitTime || isInWater || isOnLadder || isSliding) return;
    PlayerController* controller = playerController.Get();
    // Brushing a wall in mid-air is a contact too, so a step also needs the controller to be
    // grounded.
    if (!controller || !controller->IsGrounded()) return;

    Clips clips = StepClips();
    if (clips.empty()) {
        // A silent surface restarts the timer as well, putting the next lookup off by
        // nextWaitTime.
        waitTime = 0;
        return;
    }
    // Crouching is tested first, so isRunning counts only for a standing player.
    float wait = walkNextWait;
    if (playerState == State::Crouch) {
        Play(clips, volumeCrouch);
        wait = crouchNextWait;
    } else if (isRunning) {
        Play(clips, volumeRun);
        wait = runNextWait;
    } else {
        Play(clips, volumeWalk);
    }
    nextWaitTime = wait;
    waitTime = 0;
}

// The animation sets the pace here, so neither the timer nor the speed is checked; a prone player
// stays silent.
void FootstepsController::PlayFootstep() {
    if (!eventBasedFootsteps || isInWater || isOnLadder) return;
    Clips clips = StepClips();
    if (clips.empty()) return;
    switch (playerState) {
        case State::Crouch: Play(clips, volumeCrouch); break;
        case State::Prone: break;
        case State::Stand: Play(clips, isRunning ? volumeRun : volumeWalk); break;
    }
}

void FootstepsController::OnJump() {
    if (isOnLadder || isInWater) return;
    Clips clips = StepClips();
    if (clips.empty()) return;
    StartRoutine(Landing(std::move(clips)));
}

// The list comes by value because the routine outlives OnJump's local variable: a reference would
// dangle after the wait. The second step thus also keeps the surface of the landing, even if the
// player has moved on.
engine::Routine FootstepsController::Landing(Clips clips) {
    Play(clips, volumeJump);
    co_await engine::WaitForSeconds(LandingStepGap);
    Play(clips, volumeJump);
}

// Resolves the last contact to a database entry: a terrain by the player's position, another
// object by surfaceID. An object without a MeshRenderer, an unknown surface, or an entry without
// permitted footsteps gives an empty list, which leaves the choice to StepClips.
FootstepsController::Clips FootstepsController::SurfaceClips() const {
    const Systems::SurfaceDetailsScriptable* database = surfaceDetails.get();
    if (!database) return {};
    const Systems::SurfaceDetails* entry = nullptr;
    if (const engine::Terrain* terrain = terrainUnder.Get()) {
        entry = database->GetTerrainSurfaceDetails(*terrain, transform().position());
    } else {
        const engine::GameObject* object = surfaceUnder.Get();
        if (!object || !object->GetComponent<engine::MeshRenderer>()) return {};
        entry = database->GetSurfaceDetails(*object, surfaceID);
    }
    if (!entry || !entry->HasFootsteps() || !entry->SurfaceProperties.AllowFootsteps) return {};
    return entry->FootstepProperties.SurfaceFootsteps;
}

FootstepsController::Clips FootstepsController::StepClips() const {
    Clips clips = SurfaceClips();
    if (clips.empty() && allowDefaultFootsteps) clips = defaultFootsteps;
    return clips;
}

void FootstepsController::Play(const Clips& clips, float volume) {
    if (clips.empty()) return;
    engine::AudioSource* source = footstepsAudio.Get();
    if (!source) {
        // Told at the first step that would sound: a rig without any clips needs no source.
        if (!reportedNoSource_)
            engine::LogError(Tag, "No footstepsAudio on " + gameObject().Path() + "; the footsteps are silent.");
        reportedNoSource_ = true;
        return;
    }
    const int index = rand.Range(0, static_cast<int>(clips.size()));
    // An empty slot in the data is silence, not a crash.
    if (const auto& clip = clips[static_cast<size_t>(index)]) source->PlayOneShot(clip, volume);
}

// Lists the references, clips and tuning values by name; the running state, such as waitTime and
// slidePlaying, stays out.
void FootstepsController::Reflect(engine::TypeBuilder<FootstepsController>& type) {
    type.Field("footstepsAudio", &FootstepsController::footstepsAudio);
    type.Field("footstepsMask", &FootstepsController::footstepsMask);
    type.Field("surfaceID", &FootstepsController::surfaceID);
    type.Field("surfaceDetails", &FootstepsController::surfaceDetails);
    type.Field("defaultFootsteps", &FootstepsController::defaultFootsteps);
    type.Field("ladderFootsteps", &FootstepsController::ladderFootsteps);
    type.Field("waterFootsteps", &FootstepsController::waterFootsteps);
    type.Field("playVelocity", &FootstepsController::playVelocity);
    type.Field("allowDefaultFootsteps", &FootstepsController::allowDefaultFootsteps);
    type.Field("eventBasedFootsteps", &FootstepsController::eventBasedFootsteps);
    type.Field("slidingSound", &FootstepsController::slidingSound);
    type.Field("slidePlayVelocity", &FootstepsController::slidePlayVelocity);
    type.Field("slideVolumeSpeed", &FootstepsController::slideVolumeSpeed);
    type.Field("slideEndVolumeSpeed", &FootstepsController::slideEndVolumeSpeed);
    type.Field("slidingVolume", &FootstepsController::slidingVolume).Range(0, 1);
    type.Field("enableSlidingSound", &FootstepsController::enableSlidingSound);
    type.Field("volumeJump", &FootstepsController::volumeJump);
    type.Field("volumeWalk", &FootstepsController::volumeWalk);
    type.Field("volumeCrouch", &FootstepsController::volumeCrouch);
    type.Field("volumeRun", &FootstepsController::volumeRun);
    type.Field("volumeLadder", &FootstepsController::volumeLadder);
    type.Field("volumeWater", &FootstepsController::volumeWater);
    type.Field("idleTime", &FootstepsController::idleTime);
    type.Field("walkNextWait", &FootstepsController::walkNextWait);
    type.Field("crouchNextWait", &FootstepsController::crouchNextWait);
    type.Field("runNextWait", &FootstepsController::runNextWait);
    type.Field("ladderNextWait", &FootstepsController::ladderNextWait);
    type.Field("waterNextWait", &FootstepsController::waterNextWait);
    type.Method("PlayFootstep", &FootstepsController::PlayFootstep);  // animation events
    type.Method("OnJump", &FootstepsController::OnJump);
}

}  // namespace Vorlun::Player
