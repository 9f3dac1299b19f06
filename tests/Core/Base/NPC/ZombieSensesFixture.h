#pragma once

#include "Core/Base/NPC/ZombieBehaviourAI.h"
#include "Core/Base/Player/DamageBehaviour.h"
#include "Core/Base/Player/HealthManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Transform.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Physics/BoxCollider.h"
#include "tests/Host/TestHost.h"

#include <string>
#include <vector>

namespace zombiesenses {

constexpr int DefaultLayer = 0;
constexpr int IgnoreRaycastLayer = 2;
constexpr int InteractLayer = 8;
constexpr int PlayerLayer = 9;
constexpr int NpcLayer = 11;
constexpr float EyeHeight = 1.6f;

// A zombie whose own lifecycle is switched off, so each test drives its senses by hand; the
// noises it would react to are recorded instead.
class SensesZombie : public Vorlun::Systems::ZombieBehaviourAI {
public:
    struct Noise {
        engine::Vector3 position;
        bool closeSound = false;
    };
    std::vector<Noise> noises;
    bool searchEachFrame = false;  // run the threat search once per frame, as the update does

    void OnCreate() override {}
    void OnStart() override {}
    void OnFrame() override {
        if (searchEachFrame) SearchForThreat();
    }
    void OnDisable() override {}
    void SoundReaction(engine::Vector3 pos, bool closeSound) override { noises.push_back({pos, closeSound}); }
};

// Something else a zombie may hunt.
class FakeThreat : public Vorlun::Systems::DamageBehaviour {
public:
    bool alive = true;
    void ApplyDamage(int) override {}
    bool IsAlive() override { return alive; }
};

// A large floor on the default layer with its top at y = 0, baked; a player whose root stands at
// (0, 1, 10) with his eyes at 1.6; a zombie at the origin looking along +z with the game's masks.
class SensesTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = &NewScene();
        Box("Floor", {0, -0.5f, 0}, {60, 1, 60}, DefaultLayer);
        engine::NavMesh::Bake(*scene);

        player = Spawn("Player");
        player->SetTag("Player");
        player->SetLayer(PlayerLayer);
        player->AddComponent<engine::BoxCollider>()->size = {0.6f, 1.8f, 0.6f};
        playerHealth = player->AddComponent<Vorlun::Player::HealthManager>();
        playerHealth->SetEnabled(false);  // only its death flag matters here

        zombie = MakeZombie("Zombie", {0, 0, 0});
        PlacePlayer({0, 1, 10});
        Step();
    }

    SensesZombie* MakeZombie(const std::string& name, engine::Vector3 position) {
        engine::GameObject* object = Spawn(name);
        object->SetLayer(NpcLayer);
        object->transform().SetPosition(position);
        auto* navAgent = object->AddComponent<engine::NavMeshAgent>();
        auto* z = object->AddComponent<SensesZombie>();
        z->agent = navAgent;
        z->sightMask = (1u << DefaultLayer) | (1u << InteractLayer);
        z->threatMask = 1u << PlayerLayer;
        z->playerObject = player;
        z->playerHealth = playerHealth;
        z->npcHead = position + engine::Vector3(0, EyeHeight, 0);
        return z;
    }

    // Moves the zombie (its agent too) and its eyes.
    void PlaceZombie(SensesZombie& z, engine::Vector3 position) {
        z.agent->Warp(position);
        z.transform().SetPosition(position);
        z.npcHead = position + engine::Vector3(0, EyeHeight, 0);
    }

    void PlacePlayer(engine::Vector3 root) {
        player->transform().SetPosition(root);
        zombie->playerHead = {root.x, root.y + 0.6f, root.z};
    }

    engine::GameObject* Box(const std::string& name, engine::Vector3 center, engine::Vector3 size, int layer,
                            bool trigger = false) {
        engine::GameObject* object = Spawn(name);
        object->SetLayer(layer);
        object->transform().SetPosition(center);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return object;
    }

    // A threat of its own kind: a small box on `layer` floating at `position`.
    FakeThreat* Threat(const std::string& name, engine::Vector3 position, int layer) {
        engine::GameObject* object = Box(name, position, {0.5f, 0.5f, 0.5f}, layer);
        return object->AddComponent<FakeThreat>();
    }

    static bool RealMesh() { return engine::NavMesh::polygonCount() > 0; }

    engine::Scene* scene = nullptr;
    engine::GameObject* player = nullptr;
    Vorlun::Player::HealthManager* playerHealth = nullptr;
    SensesZombie* zombie = nullptr;
};

}  // namespace zombiesenses
