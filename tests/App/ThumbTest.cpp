/*
 * Presses on-screen controls through Thumb and checks what the input system makes of them. The
 * fixture builds the widgets and a "Use" action bound to the same control path as the button, so a
 * tap travels from the widget through the control to the action. The tests play the frame loop by
 * hand: Tap, then Step, then AfterFrame.
 */
#include "App/Thumb.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputActionAsset.h"
#include "Engine/Input/InputActionMap.h"
#include "Engine/Input/InputBinding.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/OnScreenButton.h"
#include "Engine/UI/OnScreenStick.h"
#include "Engine/UI/RectTransform.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A HUD with the use button and two sticks, and the pad's "Use" action as the game binds it.
class ThumbTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* hud = Spawn("HUD");
        hud->AddComponent<engine::Canvas>();
        useButton = Widget<engine::OnScreenButton>("UseButton", hud);
        useButton->controlPath = "<Gamepad>/buttonWest";
        lookStick = Widget<engine::OnScreenStick>("LookKnob", hud);
        lookStick->controlPath = "<Gamepad>/rightStick";
        // No controlPath is set here, yet the stick test finds this one under
        // "<Gamepad>/leftStick", so it relies on the component's default path.
        moveStick = Widget<engine::OnScreenStick>("MoveKnob", hud);

        engine::InputBinding west;
        west.path = "<Gamepad>/buttonWest";
        // Must equal the binding mask set below; a binding of another group would be masked out
        // and the action would not hear the button.
        west.groups = "Xbox";
        use = &asset.AddMap("Default").AddAction("Use", engine::InputActionType::Button, engine::InputValueKind::Button,
                                                  "", {west});
        engine::Input().Register(asset);
        asset.SetBindingMask("Xbox");
        asset.Enable();
        Step();
    }
    void TearDown() override {
        // The asset is a member of the fixture, so it has to leave the input system before it is
        // destroyed.
        engine::Input().Unregister(asset);
        EngineTest::TearDown();
    }
    template <typename T>
    T* Widget(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* o = Spawn(name, parent);
        o->AddComponent<engine::RectTransform>();
        o->AddComponent<engine::Image>();
        return o->AddComponent<T>();
    }

    engine::InputActionAsset asset;
    engine::InputAction* use = nullptr;
    engine::OnScreenButton* useButton = nullptr;
    engine::OnScreenStick* lookStick = nullptr;
    engine::OnScreenStick* moveStick = nullptr;
    std::vector<std::string> printed;
    // Declared after the list its callback writes to, so the list is built first and destroyed
    // last.
    Thumb thumb{[this](const std::string& line) { printed.push_back(line); }};
};

TEST_F(ThumbTest, ATapHoldsTheButtonForExactlyOneFramesRead) {
    int performed = 0;
    use->SubscribePerformed([&](const engine::InputActionContext&) { ++performed; });
    std::string error;
    ASSERT_TRUE(thumb.Tap("UseButton", error)) << error;
    EXPECT_TRUE(useButton->IsPressed());
    Step();
    // The release comes after the frame, not before it: Step reads the button as held, AfterFrame
    // lets go, and the next Step sees the release. Releasing earlier would lose the press.
    thumb.AfterFrame();
    EXPECT_TRUE(use->WasPressedThisFrame()) << "the frame after the tap reads it";
    EXPECT_FALSE(useButton->IsPressed());
    Step();
    thumb.AfterFrame();
    EXPECT_TRUE(use->WasReleasedThisFrame());
    EXPECT_EQ(performed, 1);
}

TEST_F(ThumbTest, ATapOnAHiddenOrMissingButtonSaysWhy) {
    useButton->gameObject().SetActive(false);
    std::string error;
    EXPECT_FALSE(thumb.Tap("UseButton", error));
    EXPECT_EQ(error, "\"UseButton\" is hidden");
    error.clear();
    EXPECT_FALSE(thumb.Tap("ShootButton", error));
    EXPECT_TRUE(error.empty()) << "nothing of that name: the caller names the miss";
    // A refused tap must leave nothing pressed behind, so a frame is run and the action is read
    // again.
    Step();
    EXPECT_FALSE(use->IsHeld());
}

TEST_F(ThumbTest, TheMoveStickIsTheActiveOneWritingTheMoveControl) {
    EXPECT_EQ(Thumb::StickFor("<Gamepad>/leftStick"), moveStick);
    EXPECT_EQ(Thumb::StickFor("<Gamepad>/rightStick"), lookStick);
    moveStick->gameObject().SetActive(false);
    EXPECT_EQ(Thumb::StickFor("<Gamepad>/leftStick"), nullptr) << "a hidden stick is not a thumb's";
}

}  // namespace
