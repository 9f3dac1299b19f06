#pragma once

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Root/Electricity/Scripts/ElectricityController.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Rendering/Light.h"
#include "tests/Core/Base/Managers/Input/InputHandlerTestFixture.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"

#include <memory>
#include <string>
#include <vector>

// The player's arms as the rig holds them: a game manager (only its flags are read), the
// inventory, the switcher under the camera rig and a ready input facade on an Xbox pad. Frames last
// 1/64 s, so drains and clip ends fall on exact values. A held light is built inactive, so its
// editor fields are in place before its creation runs, with its model (first child) carrying the
// legacy clips and the light.
class FlashlightRigTest : public InputHandlerTest {
protected:
    static constexpr float ClipSeconds = 0.25f;  // 16 frames

    void SetUp() override {
        frameDelta = 1.0f / 64.0f;
        InputHandlerTest::SetUp();
        ReadyFacade();
        auto* managerObject = Spawn("GameManager");
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<Vorlun::Systems::Vorlun_GameManager>();
        // A few plain items; the tests pick their IDs among them.
        inventory = testinv::AddInventory(*Spawn("Inventory"), testinv::Database({{9}}));
        auto* player = Spawn("Player");
        auto* rig = Spawn("CameraRig", player);
        scripts = rig->AddComponent<Vorlun::Systems::ScriptManager>();
        scripts->ScriptGlobalState = true;
        switcher = Spawn("Arms", rig)->AddComponent<Vorlun::Player::ItemSwitcher>();
        click = engine::AudioClip::Create("Flashlight_Click", 30);  // long, so every click stays counted
    }

    static std::shared_ptr<engine::AnimationClip> Clip(float length, std::vector<engine::AnimationEvent> events = {},
                                                       engine::WrapMode mode = engine::WrapMode::Once) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->length = length;
        clip->wrapMode = mode;
        clip->events = std::move(events);
        return clip;
    }

    // The item under the arms, inactive, with its model, clips, light and audio source; the caller
    // adds the held-light component, sets its fields and activates the item.
    engine::GameObject* BuildItem(const std::string& name, std::vector<engine::AnimationEvent> drawEvents = {}) {
        item = Spawn(name, &switcher->gameObject());
        item->SetActive(false);
        model = Spawn("Model", item);
        animation = model->AddComponent<engine::Animation>();
        animation->clips = {{"Draw", Clip(ClipSeconds, std::move(drawEvents))},
                            {"Hide", Clip(ClipSeconds)},
                            {"Reload", Clip(2 * ClipSeconds)},
                            {"Idle", Clip(1, {}, engine::WrapMode::Loop)},
                            {"Scare", Clip(ClipSeconds)},
                            {"NoPower", Clip(ClipSeconds)}};
        light = Spawn("Light", model)->AddComponent<engine::Light>();
        source = item->AddComponent<engine::AudioSource>();
        switcher->ItemList.push_back(item);
        return item;
    }

    template <typename T>
    void Author(T* held) {
        held->FlashlightGO = model;
        held->LightObject = light;
        held->audioSource = source;
        held->ClickSound = click;
        held->DrawAnim = "Draw";
        held->HideAnim = "Hide";
        held->ReloadAnim = "Reload";
        held->IdleAnim = "Idle";
        held->ScareAnim = "Scare";
        held->NoPowerAnim = "NoPower";
    }

    bool Playing(const char* clip) const { return animation->IsPlaying(clip); }
    int Clicks() const { return source->oneShotCount(); }

    Vorlun::Systems::Vorlun_GameManager* manager = nullptr;
    Vorlun::Systems::Inventory* inventory = nullptr;
    Vorlun::Systems::ScriptManager* scripts = nullptr;
    Vorlun::Player::ItemSwitcher* switcher = nullptr;
    engine::GameObject* item = nullptr;
    engine::GameObject* model = nullptr;
    engine::Animation* animation = nullptr;
    engine::Light* light = nullptr;
    engine::AudioSource* source = nullptr;
    std::shared_ptr<engine::AudioClip> click;
};
