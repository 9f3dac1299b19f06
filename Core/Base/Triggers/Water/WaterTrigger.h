#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/ITriggerListener.h"

#include <vector>

namespace engine {
class Camera;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace Vorlun::Player {
class PlayerController;
}

namespace Vorlun::Systems {

// A trigger volume for a body of water: tells the player controller that the player swims and
// where the surface is, splashes for falling bodies and keeps foam under floating props.
class WaterTrigger : public engine::Component, public engine::ITriggerListener {
public:
    // A prop in this water and the foam that follows it.
    struct WaterFoamClass {
        engine::Ref<engine::GameObject> FoamObject;
        engine::Ref<engine::ParticleSystem> Foam;

        static void Reflect(engine::TypeBuilder<WaterFoamClass>& /*type*/) {}
    };

    engine::Ref<Player::PlayerController> playerController;
    engine::Ref<engine::Camera> main;

    engine::Ref<engine::ParticleSystem> WaterFoam;  // template
    engine::Ref<engine::GameObject> WaterSplash;    // template
    float foamShowSpeed = 0.5f;                     // m/s above which a prop's foam plays
    float foamHeight = 0;                           // metres above the surface
    bool enableWaterFoam = false;
    bool isParent = false;  // the surface is the parent object

    std::vector<WaterFoamClass> WaterFoams;
    bool canSplash = false;  // a second after the scene start, so props lying in water make no splash

    // The y of the surface object.
    float SurfaceHeight() const;
    // Whether this volume holds the player now.
    bool HoldsPlayer() const { return holdsPlayer_; }

    void DestroyEvent();

    // After creation, so the player exists whatever the scene order.
    void OnStart() override;
    void OnSceneStarted() override;
    void OnFrame() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<WaterTrigger>& type);

private:
    engine::Routine EnableSplash();
    Player::PlayerController* FindPlayer();
    engine::GameObject* SurfaceObject() const;
    // Overlapping volumes: the player leaves the water only when no volume holds them any more.
    void ReleasePlayer();

    bool holdsPlayer_ = false;
};

}  // namespace Vorlun::Systems
