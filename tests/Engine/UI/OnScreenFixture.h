#pragma once

#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputActionAsset.h"
#include "Engine/Input/InputActionMap.h"
#include "Engine/Input/InputBinding.h"
#include "Engine/Input/InputSystem.h"
#include "tests/Engine/UI/UIFixture.h"

#include <memory>

// The HUD canvas plus a pad's "Move" (left stick) and "Use" (west button) actions, bound in the
// "Xbox" group the way the game binds them, so the on-screen controls are read as a player's pad.
class OnScreenFixture : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        asset = std::make_unique<engine::InputActionAsset>();
        engine::InputBinding stick;
        stick.path = "<Gamepad>/leftStick";
        stick.groups = "Xbox";
        engine::InputBinding west;
        west.path = "<Gamepad>/buttonWest";
        west.groups = "Xbox;Phone";
        auto& map = asset->AddMap("Default");
        move = &map.AddAction("Move", engine::InputActionType::Value, engine::InputValueKind::Vector2, "", {stick});
        use = &map.AddAction("Use", engine::InputActionType::Button, engine::InputValueKind::Button, "", {west});
        engine::Input().Register(*asset);
        asset->SetBindingMask("Xbox");
        asset->Enable();
    }
    void TearDown() override {
        engine::Input().Unregister(*asset);
        UIFixture::TearDown();
    }

    std::unique_ptr<engine::InputActionAsset> asset;
    engine::InputAction* move = nullptr;
    engine::InputAction* use = nullptr;
};
