#pragma once

#include "Core/Base/NPC/NPCBodyPart.h"
#include "Core/Base/NPC/NPCEntity.h"
#include "Core/Base/NPC/NPCHealth.h"
#include "Core/Interfaces/INPCReaction.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Math/Vector.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/SkinnedMeshRenderer.h"

#include <functional>
#include <memory>
#include <string>

namespace npctest {

// The creature's behaviour as its health sees it: told of hits and of its death.
class CreatureBrain : public Vorlun::Systems::NPCEntity, public Vorlun::Systems::INPCReaction {
public:
    int hits = 0;
    int deaths = 0;
    void OnDeath() override { ++deaths; }
    void HitReaction() override { ++hits; }
    void SoundReaction(engine::Vector3, bool) override {}
};

// Another component on the root that only listens for hits.
class HitListener : public engine::Component, public Vorlun::Systems::INPCReaction {
public:
    int hits = 0;
    void HitReaction() override { ++hits; }
    void SoundReaction(engine::Vector3, bool) override {}
};

// A creature standing on a floor: the root "Zombie" (NPC layer, with its living capsule, its brain,
// a hit listener and its health) and a ragdoll of Hips > Spine > Head, plus an inactive Arm under
// the spine; the eyes hang under the head. `Build` runs `tune` on the health before it starts.
struct Creature {
    engine::GameObject* root = nullptr;
    engine::GameObject* hips = nullptr;
    engine::GameObject* spine = nullptr;
    engine::GameObject* headBone = nullptr;
    engine::GameObject* arm = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    engine::SphereCollider* headCollider = nullptr;
    engine::SkinnedMeshRenderer* eyes = nullptr;
    std::shared_ptr<engine::Material> eyeMaterial;
    CreatureBrain* brain = nullptr;
    HitListener* listener = nullptr;
    Vorlun::Systems::NPCHealth* health = nullptr;
};

inline constexpr int NPCLayer = 11;

// The active scene's new object (tests create the scene first).
inline engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
    return engine::Runtime::Get().CreateObject(name, parent);
}

inline engine::GameObject* Bone(const std::string& name, engine::GameObject* parent, engine::Vector3 position) {
    engine::GameObject* bone = Make(name, parent);
    bone->transform().SetPosition(position);
    bone->AddComponent<engine::Rigidbody>();
    bone->AddComponent<engine::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    return bone;
}

// A floor on the default layer whose top is at y = 0, with the navigation mesh baked over it.
inline void Floor() {
    engine::GameObject* floor = Make("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {20, 1, 20};
    if (engine::Scene* scene = engine::Runtime::Get().activeScene()) engine::NavMesh::Bake(*scene);
}

inline Creature BuildCreature(engine::Vector3 at, const std::function<void(Creature&)>& tune = {}) {
    Creature c;
    c.root = Make("Zombie");
    c.root->SetLayer(NPCLayer);
    c.root->transform().SetPosition(at);
    c.capsule = c.root->AddComponent<engine::CapsuleCollider>();
    c.capsule->center = {0, 1, 0};
    c.capsule->radius = 0.3f;
    c.capsule->height = 2;
    c.brain = c.root->AddComponent<CreatureBrain>();
    c.listener = c.root->AddComponent<HitListener>();
    c.health = c.root->AddComponent<Vorlun::Systems::NPCHealth>();

    c.hips = Bone("Hips", c.root, at + engine::Vector3{0, 1.0f, 0});
    c.spine = Bone("Spine", c.hips, at + engine::Vector3{0, 1.4f, 0});
    c.headBone = Make("Head", c.spine);
    c.headBone->transform().SetPosition(at + engine::Vector3{0, 1.75f, 0});
    c.headBone->AddComponent<engine::Rigidbody>();
    c.headCollider = c.headBone->AddComponent<engine::SphereCollider>();
    c.headCollider->radius = 0.12f;
    c.arm = Bone("Arm", c.spine, at + engine::Vector3{0.4f, 1.4f, 0});
    c.arm->SetActive(false);

    c.eyeMaterial = engine::Material::Create("Eyes");
    c.eyes = Make("Eyes", c.headBone)->AddComponent<engine::SkinnedMeshRenderer>();
    c.eyes->SetSharedMaterial(c.eyeMaterial);

    Vorlun::Systems::NPCHealth& h = *c.health;
    h.Hips = c.hips;
    h.head = c.headCollider;
    h.Health = 100;
    h.MaxHealth = 100;
    h.HtAudio = engine::AudioClip::Create("ZombieHit", 0.3f);
    h.enableEyesGlow = true;
    h.eyeRenderer = c.eyes;
    if (tune) tune(c);
    return c;
}

}  // namespace npctest
