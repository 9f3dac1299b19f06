#pragma once

#include "Core/Base/ArmsItems/Weapon/MeleeController.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Player/Camera/StabilizeKickback.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/DamageBehaviour.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Scriptables/SurfaceDetailsScriptable.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Rendering/Camera.h"
#include "tests/Core/Base/Managers/Input/InputHandlerTestFixture.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Parameterised cases carry a `name`.
template <typename Case>
std::string MeleeCaseName(const ::testing::TestParamInfo<Case>& info) {
    return testhost::CaseName(info.index, info.param.name);
}

// A receiver that records every amount it is dealt.
class DamageRecorder : public Vorlun::Systems::DamageBehaviour {
public:
    std::vector<int> taken;
    void ApplyDamage(int damageAmount) override { taken.push_back(damageAmount); }
    bool IsAlive() override { return true; }
    static void Reflect(engine::TypeBuilder<DamageRecorder>& type) { type.Base<Vorlun::Systems::DamageBehaviour>(); }
};

// The player rig as the game builds it: the player (tagged "Player") with its controller and the
// two kickback pivots under the main camera, the registry on the camera rig, and a melee weapon
// under the arms whose first child is its model with draw, hide and attack clips. The camera looks
// along +z from (0, 1.5, 0); the input facade is ready and the inventory holds the weapon's item.
class MeleeTest : public InputHandlerTest {
protected:
    static constexpr int ItemID = 2;
    static constexpr float AttackLength = 0.1f;  // scaled seconds
    static constexpr float DrawLength = 0.2f;
    static constexpr float HideLength = 0.2f;
    static constexpr const char* FireButton = "<Gamepad>/rightTrigger";

    using Melee = Vorlun::Player::MeleeController;

    void SetUp() override {
        InputHandlerTest::SetUp();
        engine::InstallPhysics();
        engine::TypeRegistry::Get().Add<DamageRecorder>("MeleeTestDamageRecorder");
        ReadyFacade();

        inventory = testinv::AddInventory(*Spawn("Inventory"), testinv::Database({{ItemID, Vorlun::Systems::ItemType::Weapon}}));
        inventory->AddItem(ItemID, 1);

        player = Spawn("Player");
        player->SetTag("Player");
        player->SetLayer(9);
        controller = player->AddComponent<Vorlun::Player::PlayerController>();
        auto* rig = Spawn("CameraRig", player);
        rig->transform().SetLocalPosition({0, 1.5f, 0});
        scripts = rig->AddComponent<Vorlun::Systems::ScriptManager>();
        scripts->ScriptGlobalState = true;  // unlocked from the first frame: no input pause to wait out
        auto* cameraObject = Spawn("MainCamera", rig);
        camera = cameraObject->AddComponent<engine::Camera>();
        scripts->MainCamera = camera;
        baseKick = Spawn("BaseKickback", cameraObject)->AddComponent<Vorlun::Player::StabilizeKickback>();
        weaponKick = Spawn("WeaponKickback", &baseKick->gameObject())->AddComponent<Vorlun::Player::StabilizeKickback>();
        controller->baseKickback = baseKick;
        controller->weaponKickback = weaponKick;
        arms = Spawn("Arms", &weaponKick->gameObject());

        melee = MakeWeapon("Crowbar", arms);
        Step();
        engine::AudioSystem::ClearCalls();
    }

    void TearDown() override {
        engine::Input().Release(FireButton);
        InputHandlerTest::TearDown();
    }

    static std::shared_ptr<engine::AnimationClip> Clip(float length) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->length = length;
        clip->wrapMode = engine::WrapMode::Once;
        return clip;
    }

    // Built inactive so its creation sees the fields.
    Melee* MakeWeapon(const std::string& name, engine::GameObject* parent) {
        auto* object = Spawn(name, parent);
        object->SetActive(false);
        auto* model = Spawn("Model", object);
        model->SetActive(false);
        auto* animation = model->AddComponent<engine::Animation>();
        animation->playAutomatically = false;
        animation->AddClip(Clip(DrawLength), "Draw");
        animation->AddClip(Clip(HideLength), "Hide");
        animation->AddClip(Clip(AttackLength), "Attack");
        auto* m = object->AddComponent<Melee>();
        m->MeleeItemID = ItemID;
        m->HitLayer = 1u << 0;
        m->HitDistance = 2;
        m->AttackDamage = {10, 20};
        m->HitWaitDelay = 0.05f;
        m->SwayKickback = {10, 0, 0};
        // Every strike finds a surface that neither marks nor sounds.
        m->surfaceDetails = std::make_shared<Vorlun::Systems::SurfaceDetailsScriptable>();
        m->surfaceDetails->surfaceDetails.emplace_back();
        m->MeleeGO = model;
        m->DrawAnim = "Draw";
        m->HideAnim = "Hide";
        m->AttackAnim = "Attack";
        m->audioSource = object->AddComponent<engine::AudioSource>();
        m->DrawSound = engine::AudioClip::Create("DrawCrowbar", 0.2f);
        m->HideSound = engine::AudioClip::Create("HideCrowbar", 0.2f);
        m->SwaySound = engine::AudioClip::Create("Swoosh", 0.2f);
        m->SwayVolume = 0.8f;
        object->SetActive(true);
        return m;
    }

    // A box of 0.5 m on the world layer with its centre `distance` ahead of the camera.
    engine::GameObject* Target(const std::string& name, float distance, engine::GameObject* parent = nullptr) {
        auto* o = Spawn(name, parent);
        o->transform().SetPosition({0, 1.5f, distance});
        o->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        return o;
    }

    void Draw() {
        melee->OnSwitcherSelect();
        ASSERT_TRUE(RunUntil([&] { return melee->isSelected; }, 60, "drawn"));
    }
    int Swings() const {
        int n = 0;
        for (const auto& call : engine::AudioSystem::CallsNamed("Play"))
            if (call.clip == "Swoosh") ++n;
        return n;
    }
    // One swing: Fire held for a frame, then the attack clip and the strike delay run out.
    void SwingOnce() {
        engine::Input().Press(FireButton);
        Step();
        engine::Input().Release(FireButton);
        StepSeconds(AttackLength + melee->HitWaitDelay + 0.05);
    }

    Vorlun::Systems::Inventory* inventory = nullptr;
    engine::GameObject* player = nullptr;
    Vorlun::Player::PlayerController* controller = nullptr;
    Vorlun::Systems::ScriptManager* scripts = nullptr;
    engine::Camera* camera = nullptr;
    Vorlun::Player::StabilizeKickback* baseKick = nullptr;
    Vorlun::Player::StabilizeKickback* weaponKick = nullptr;
    engine::GameObject* arms = nullptr;
    Melee* melee = nullptr;
};
