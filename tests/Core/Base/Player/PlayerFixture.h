#pragma once

#include "Core/Base/Player/Camera/StabilizeKickback.h"
#include "Core/Base/Player/Controller/FootstepsController.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/HealthManager.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"

#include <cstdint>
#include <string>

// The game scene of the game manager's tests with a player who can move: a floor with its top at
// y 0 and a capsule (height 2, radius 0.4, slope 45, step 0.3) standing on it at the origin,
// facing +z, with a camera pivot and the two kickback pivots. The player is built inactive, so
// its creation sees the settings a test sets in Tune().
class PlayerTest : public GameManagerTest {
protected:
    using Controller = Vorlun::Player::PlayerController;
    using State = Controller::CharacterState;
    static constexpr int PlayerLayer = 9;
    static constexpr int InteractLayer = 8;
    static constexpr uint32_t WorldMask = 1u << 0;
    static constexpr float Skin = 0.08f;
    static constexpr float RestY = 1.0f + Skin;  // capsule centre standing on the floor

    // Override to change the controller before it is created.
    virtual void Tune(Controller& /*c*/) {}
    // Override to add to the world before the player exists.
    virtual void BuildWorld() {}

    void Configure(Manager& m) override {
        engine::InstallPhysics();
        Box("Floor", {0, -0.5f, 0}, {60, 1, 60});
        BuildWorld();

        // The base fixture's player has no capsule; this one replaces it and takes over its rig.
        rig->SetParent(nullptr);
        player->SetActive(false);
        engine::Destroy(player);

        player = Spawn("Player");
        player->SetActive(false);
        player->SetTag("Player");
        player->SetLayer(PlayerLayer);
        player->transform().SetPosition({0, RestY, 0});
        capsule = player->AddComponent<engine::CharacterController>();
        capsule->radius = 0.4f;
        capsule->height = 2;
        capsule->slopeLimit = 45;
        capsule->stepOffset = 0.3f;
        capsule->skinWidth = Skin;
        controller = player->AddComponent<Controller>();
        controller->controllerSettings.baseGravity = -24;
        controller->basicSettings.jumpHeight = 1.2f;
        controller->surfaceCheckMask = WorldMask;
        controller->slidingMask = WorldMask;
        health = player->AddComponent<Vorlun::Player::HealthManager>();
        footsteps = player->AddComponent<Vorlun::Player::FootstepsController>();
        pivot = Spawn("CameraPivot", player);
        pivot->transform().SetLocalPosition({0, 0.9f, 0});
        controller->mouseLook = pivot;
        baseKick = Spawn("BaseKickback", pivot)->AddComponent<Vorlun::Player::StabilizeKickback>();
        weaponKick = Spawn("WeaponKickback", pivot)->AddComponent<Vorlun::Player::StabilizeKickback>();
        controller->baseKickback = baseKick;
        controller->weaponKickback = weaponKick;
        rig->SetParent(player, false);
        Tune(*controller);
        player->SetActive(true);
        m.m_PlayerObj = player;
    }

    engine::BoxCollider* Box(const std::string& name, engine::Vector3 position, engine::Vector3 size, int layer = 0) {
        engine::GameObject* o = Spawn(name);
        o->transform().SetPosition(position);
        o->SetLayer(layer);
        auto* b = o->AddComponent<engine::BoxCollider>();
        b->size = size;
        return b;
    }

    // A ceiling whose underside leaves `headroom` above the bottom of the capsule at rest.
    engine::BoxCollider* CeilingWithHeadroom(float headroom) {
        const float underside = (RestY - 1.0f) + 0.4f + headroom;
        return Box("Ceiling", {0, underside + 0.5f, 0}, {4, 1, 4});
    }

    static void Stick(engine::Vector2 value) { engine::Input().SetControl("<Gamepad>/leftStick", value); }
    void Hold(const char* path, int frames) {
        engine::Input().Press(path);
        Step(frames);
        engine::Input().Release(path);
    }
    void Press(const char* path) {
        engine::Input().Press(path);
        Step();
        engine::Input().Release(path);
        Step();
    }
    engine::Vector3 Pos() const { return player->transform().position(); }
    static float AngleBetween(engine::Quaternion a, engine::Quaternion b) { return engine::Quaternion::Angle(a, b); }

    static constexpr const char* JumpButton = "<Gamepad>/buttonSouth";
    static constexpr const char* RunButton = "<Gamepad>/leftStickPress";
    static constexpr const char* CrouchButton = "<Gamepad>/buttonEast";
    static constexpr const char* ProneButton = "<Gamepad>/dpad/down";

    engine::CharacterController* capsule = nullptr;
    Vorlun::Player::FootstepsController* footsteps = nullptr;
    engine::GameObject* pivot = nullptr;
    Vorlun::Player::StabilizeKickback* baseKick = nullptr;
    Vorlun::Player::StabilizeKickback* weaponKick = nullptr;
};
