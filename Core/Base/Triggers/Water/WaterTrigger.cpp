/*
 * Runs a body of water: splashes for falling objects, foam that follows props, and the player's
 * swimming state. Entry creates the effects and records each foam with its prop, OnFrame moves and
 * switches the recorded foams, and exit destroys them. The stay callback marks the player as in
 * water and passes on the surface height; leaving, climbing a ladder or DestroyEvent releases
 * them. Volumes can overlap, so each keeps a holdsPlayer_ flag that the others consult before
 * isInWater is cleared.
 */
#include "Core/Base/Triggers/Water/WaterTrigger.h"

#include "Core/Base/DragRigidbody/DraggableObject.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/ParticleSystem.h"

#include <algorithm>

namespace Vorlun::Systems {

using Player::PlayerController;

void WaterTrigger::OnStart() {
    FindPlayer();
    // Kept for OnTriggerExit, which finds the player's root by climbing up from this camera.
    main = Kestrane::Utility::Utilities::MainPlayerCamera();
}

PlayerController* WaterTrigger::FindPlayer() {
    // Taken again when the one found at start is gone (a player rebuilt after the scene start).
    if (!playerController.IsValid() && PlayerController::HasReference()) playerController = PlayerController::Instance();
    return playerController.Get();
}

void WaterTrigger::OnSceneStarted() { StartRoutine(EnableSplash()); }

engine::Routine WaterTrigger::EnableSplash() {
    // Splashes are switched on a second after the scene starts, so props already lying in the
    // water can settle without one.
    co_await engine::WaitForSeconds(1);
    canSplash = true;
}

engine::GameObject* WaterTrigger::SurfaceObject() const {
    // With isParent set and a parent present, the parent stands for the surface: its height is
    // used, and DestroyEvent switches it off.
    if (isParent && gameObject().parent()) return gameObject().parent();
    return &gameObject();
}

float WaterTrigger::SurfaceHeight() const { return SurfaceObject()->transform().position().y; }

void WaterTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& obj = other.gameObject();
    auto* body = obj.GetComponent<engine::Rigidbody>();
    // Objects without a body, without gravity or under kinematic control get neither splash nor
    // foam.
    if (!body || !body->useGravity || body->isKinematic) return;
    // Templates usually wait inactive in the scene; their copies are shown.
    if (canSplash && WaterSplash.IsValid())
        if (engine::GameObject* splash = engine::Runtime::Get().Instantiate(*WaterSplash.Get(), obj.transform().position(),
                                                                            obj.transform().rotation()))
            splash->SetActive(true);
    auto* draggable = obj.GetComponent<DraggableObject>();
    if (draggable && draggable->enableWaterFoam && enableWaterFoam && WaterFoam.IsValid()) {
        // The foam takes the water's rotation, not the prop's, so a tilted prop does not tilt it.
        engine::GameObject* foam =
            engine::Runtime::Get().Instantiate(WaterFoam->gameObject(), obj.transform().position(), transform().rotation());
        if (foam) foam->SetActive(true);
        if (foam) WaterFoams.push_back({&obj, foam->GetComponent<engine::ParticleSystem>()});
    }
}

void WaterTrigger::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    PlayerController* player = FindPlayer();
    if (!player) return;
    // A player on a ladder is let go although still inside the volume. Once they leave the ladder,
    // the next stay call takes hold again.
    if (player->movementState == PlayerController::MovementState::Ladder) {
        holdsPlayer_ = false;
        ReleasePlayer();
        return;
    }
    holdsPlayer_ = true;
    player->isInWater = true;
    // With the surface at y 4 and foamHeight 0.1 the player is given 4.1, the same height OnFrame
    // uses for the foam.
    player->PlayerInWater(SurfaceHeight() + foamHeight);
    if (player->characterState != PlayerController::CharacterState::Stand)
        player->SetPlayerState(PlayerController::CharacterState::Stand);
}

void WaterTrigger::OnTriggerExit(engine::Collider& other) {
    engine::GameObject* obj = &other.gameObject();
    std::erase_if(WaterFoams, [obj](const WaterFoamClass& record) {
        if (record.FoamObject.Get() != obj) return false;
        // The foam is a separate object, so it has to be destroyed along with its record; one that
        // is already gone is just dropped from the list.
        if (engine::ParticleSystem* foam = record.Foam.Get()) engine::Destroy(&foam->gameObject());
        return true;
    });
    engine::Camera* camera = main.Get();
    engine::GameObject* root = camera ? camera->gameObject().FindAncestorWithTag("Player") : nullptr;
    // The tagged ancestor itself must leave; the exit of another object, such as a child with its
    // own collider, does not release the player.
    if (root && obj == root) {
        holdsPlayer_ = false;
        ReleasePlayer();
    }
}

void WaterTrigger::ReleasePlayer() {
    PlayerController* player = playerController.Get();
    if (!player) return;
    if (engine::Scene* scene = gameObject().scene()) {
        // If volumes A and B overlap and the player leaves A, B's flag keeps isInWater true.
        // Callers clear their own holdsPlayer_ first, so that this volume does not block a later
        // release by another.
        for (WaterTrigger* other : scene->FindObjectsOfType<WaterTrigger>())
            if (other != this && other->holdsPlayer_) return;
    }
    player->isInWater = false;
}

void WaterTrigger::OnFrame() {
    const float height = SurfaceHeight() + foamHeight;
    for (const WaterFoamClass& record : WaterFoams) {
        engine::GameObject* prop = record.FoamObject.Get();
        engine::ParticleSystem* foam = record.Foam.Get();
        if (!prop || !foam) continue;
        foam->gameObject().SetName("Foam_" + prop->name());
        const engine::Vector3 at = prop->transform().position();
        foam->transform().SetPosition({at.x, height, at.z});
        auto* body = prop->GetComponent<engine::Rigidbody>();
        // Speed in any direction counts, including sinking or bobbing. The isPlaying tests below
        // limit Play and Stop to the moments when the state changes.
        const bool moving = body && body->velocity().Magnitude() > foamShowSpeed;
        if (moving && !foam->isPlaying()) {
            foam->Play();
        } else if (!moving && foam->isPlaying()) {
            // Ends the emission but lets particles already in the air live out their time.
            foam->Stop(true, engine::ParticleSystem::StopBehavior::StopEmitting);
        }
    }
}

void WaterTrigger::DestroyEvent() {
    // The collider goes off before the release, so that no later stay callback takes hold of the
    // player again.
    if (auto* collider = gameObject().GetComponent<engine::Collider>()) collider->SetEnabled(false);
    holdsPlayer_ = false;
    ReleasePlayer();
    SurfaceObject()->SetActive(false);
}

void WaterTrigger::Reflect(engine::TypeBuilder<WaterTrigger>& type) {
    type.Field("WaterFoam", &WaterTrigger::WaterFoam);
    type.Field("WaterSplash", &WaterTrigger::WaterSplash);
    type.Field("foamShowSpeed", &WaterTrigger::foamShowSpeed);
    type.Field("foamHeight", &WaterTrigger::foamHeight);
    type.Field("enableWaterFoam", &WaterTrigger::enableWaterFoam);
    type.Field("isParent", &WaterTrigger::isParent);
    type.Method("DestroyEvent", &WaterTrigger::DestroyEvent);
}

}  // namespace Vorlun::Systems
