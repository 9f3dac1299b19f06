#pragma once

#include "Core/Base/Animation/AnimatorStateChange.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/NPC/NPCHealth.h"
#include "Core/Base/NPC/ZombieBehaviourAI.h"
#include "Core/Base/Player/Camera/StabilizeKickback.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/HealthManager.h"

#include "Engine/Animation/AnimationTypes.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavigationTypes.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Rendering/Camera.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testzombie {

using Zombie = Vorlun::Systems::ZombieBehaviourAI;

// Parameterised cases carry a `name`.
template <typename Case>
std::string CaseNameOf(const ::testing::TestParamInfo<Case>& info) {
    return testhost::CaseName(info.index, info.param.name);
}

// The named states the zombie's logic answers, each with the relay and a length in seconds.
struct NamedState {
    const char* name;
    float length;
};
inline const std::vector<NamedState>& NamedStates() {
    static const std::vector<NamedState> states = {{"AttackIdle", 0.5f}, {"Sleep", 2.0f}, {"Scream", 1.5f},
                                                   {"Eat", 4.0f},        {"Agony", 3.0f}, {"Turn", 2.5f}};
    return states;
}

// The animator contract built in code: every parameter, a neutral entry state and the reporting
// states; no transitions, so only the tests move it between states.
inline std::shared_ptr<engine::AnimatorController> ZombieController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    auto param = [&](const char* name, const char* type) {
        engine::AnimatorController::Parameter p;
        p.name = name;
        p.type = type;
        controller->parameters.push_back(p);
    };
    for (const char* b : {"Walking", "Running", "Patrol", "Idle", "Scream"}) param(b, "Bool");
    for (const char* i : {"IdleState", "AttackState"}) param(i, "Int");
    param("TurnAngle", "Float");
    for (const char* t : {"Attack", "Agonize", "Hit", "Turn", "Eat"}) param(t, "Trigger");
    engine::AnimatorController::Layer layer;
    layer.name = "Base Layer";
    layer.entryState = "Base";
    engine::AnimatorController::State base;
    base.name = "Base";
    base.length = 1;
    base.loop = true;
    layer.states.push_back(base);
    for (const NamedState& s : NamedStates()) {
        engine::AnimatorController::State state;
        state.name = s.name;
        state.length = s.length;
        auto relay = std::make_shared<Vorlun::Systems::AnimatorStateChange>();
        relay->Name = s.name;
        state.behaviours.push_back({relay});
        layer.states.push_back(state);
    }
    controller->layers = {layer};
    controller->Resolve();
    return controller;
}

// A floor on the mesh, the player rig (controller and kickback pivots, camera 1.6 m up, health) far
// from the origin, and one zombie at the origin looking along +z with health, agent, audio source
// and the animator contract. Parameter writes of the zombie's animator are recorded.
class ZombieTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::InstallPhysics();
        engine::InstallNavigation();
        engine::InstallAnimation();
        NewScene();
        floor = Spawn("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
        engine::NavMesh::Bake(*floor->scene());

        player = Spawn("Player");
        player->SetActive(false);
        player->SetTag("Player");
        player->SetLayer(9);
        player->transform().SetPosition({60, 0, 60});
        controller = player->AddComponent<Vorlun::Player::PlayerController>();
        controller->SetEnabled(false);  // the zombie only reads it; no input in these tests
        playerHealth = player->AddComponent<Vorlun::Player::HealthManager>();
        playerHealth->Health = 100;
        playerHealth->maximumHealth = 100;
        playerHealth->SetEnabled(false);  // takes blows without its HUD
        auto* rig = Spawn("CameraRig", player);
        rig->transform().SetLocalPosition({0, 1.6f, 0});
        scripts = rig->AddComponent<Vorlun::Systems::ScriptManager>();
        auto* cameraObject = Spawn("MainCamera", rig);
        scripts->MainCamera = cameraObject->AddComponent<engine::Camera>();
        baseKick = Spawn("BaseKickback", cameraObject)->AddComponent<Vorlun::Player::StabilizeKickback>();
        weaponKick = Spawn("WeaponKickback", &baseKick->gameObject())->AddComponent<Vorlun::Player::StabilizeKickback>();
        controller->baseKickback = baseKick;
        controller->weaponKickback = weaponKick;
        player->SetActive(true);
    }

    void TearDown() override {
        if (animator) animator->RecordParameterWrites(nullptr);
        EngineTest::TearDown();
    }

    // Built inactive so creation sees the fields; `configure` runs before creation.
    template <typename Configure>
    Zombie* MakeZombie(Configure&& configure, engine::Vector3 position = {0, 0, 0}) {
        engine::GameObject* object = Spawn("Zombie");
        object->SetActive(false);
        object->SetLayer(11);
        object->transform().SetPosition(position);
        source = object->AddComponent<engine::AudioSource>();
        agent = object->AddComponent<engine::NavMeshAgent>();
        agent->stoppingDistance = 1.5f;
        health = object->AddComponent<Vorlun::Systems::NPCHealth>();
        health->Health = 100;
        health->MaxHealth = 100;
        animator = object->AddComponent<engine::Animator>();
        animator->controller = ZombieController();
        animator->RecordParameterWrites(&writes);
        Zombie* z = object->AddComponent<Zombie>();
        z->animator = animator;
        z->sightMask = 1u << 0;
        z->threatMask = 1u << 9;
        z->behaviourSettings.enableHunger = false;  // tests that want meals or agony turn them on
        z->behaviourSettings.enableAgony = false;
        configure(*z);
        object->SetActive(true);
        zombie = z;
        return z;
    }
    Zombie* MakeZombie() {
        return MakeZombie([](Zombie&) {});
    }

    // The last value written to an animator parameter, or none.
    const engine::Variant* LastWrite(const std::string& name) const {
        for (auto it = writes.rbegin(); it != writes.rend(); ++it)
            if (it->name == name) return &it->value;
        return nullptr;
    }
    bool Wrote(const std::string& name) const { return LastWrite(name) != nullptr; }
    template <typename T>
    T Last(const std::string& name) const {
        const engine::Variant* v = LastWrite(name);
        if (!v) {
            ADD_FAILURE() << "no write of " << name;
            return T{};
        }
        return std::get<T>(*v);
    }

    // The player stands at `offset` from the zombie (zombie space: +z ahead, +x right).
    void PlacePlayer(engine::Vector3 offset) {
        player->transform().SetPosition(zombie->transform().TransformPoint(offset));
    }

    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) { return engine::AudioClip::Create(name, 1); }

    static int Played(const std::string& clip) {
        int count = 0;
        for (const auto& call : engine::AudioSystem::calls())
            if (call.clip == clip && call.call == "Play") ++count;
        return count;
    }

    engine::GameObject* floor = nullptr;
    engine::GameObject* player = nullptr;
    Vorlun::Player::PlayerController* controller = nullptr;
    Vorlun::Player::HealthManager* playerHealth = nullptr;
    Vorlun::Systems::ScriptManager* scripts = nullptr;
    Vorlun::Player::StabilizeKickback* baseKick = nullptr;
    Vorlun::Player::StabilizeKickback* weaponKick = nullptr;

    Zombie* zombie = nullptr;
    engine::AudioSource* source = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    Vorlun::Systems::NPCHealth* health = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<engine::Animator::ParameterWrite> writes;
};

}  // namespace testzombie
