/*
 * Checks how GetDelta() turns the movement of the look stick's knob into a turn. It keeps state
 * between calls: the first call of a drag marks the knob's position and returns zero, and a later
 * one returns the movement since the call before, divided by the canvas width and scaled by the
 * multiplier and the sensitivity. Tests therefore press, call once to set the mark, move the knob
 * and call again.
 */
#include "Root/Input/Scripts/LookJoystickController.h"

#include "Root/Common/SettingsManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/SimulatedApplication.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/OnScreenStick.h"
#include "Engine/UI/RectTransform.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Root::Input::LookJoystickController;

// A HUD canvas drawn at scale 2 on a 2000 × 1000 screen, so it is 1000 canvas units wide and one
// canvas unit is two pixels; the look stick's knob sits in the middle.
class LookJoystickTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseScreen(2000, 1000);
    }

    // The canvas takes its size from the installed screen, so this has to run before Build(). A
    // later call replaces the earlier screen.
    static void UseScreen(int width, int height) {
        engine::SimulatedApplication::Info screen;
        screen.screenWidth = width;
        screen.screenHeight = height;
        engine::Application::Install(std::make_unique<engine::SimulatedApplication>(screen));
    }

    void Build(float scaleFactor = 2.0f) {
        engine::GameObject* hud = Spawn("HUD");
        // The HUD stays inactive until the scale factor is set, so the canvas first becomes active
        // with its final scale.
        hud->SetActive(false);
        canvas = hud->AddComponent<engine::Canvas>();
        canvas->scaleFactor = scaleFactor;
        hud->SetActive(true);
        engine::GameObject* knobObject = Spawn("LookKnob", hud);
        knob = &engine::RectTransform::Ensure(*knobObject);
        stick = knobObject->AddComponent<engine::OnScreenStick>();
        look = Spawn("LookArea", hud)->AddComponent<LookJoystickController>();
        look->Canvas = canvas;
        look->Pointer = knob;
        look->Joystick = stick;
        // This frame lets the canvas apply its scale, which MoveKnob() reads, and lets the look
        // start with its references in place.
        Step();
    }

    // Moves the knob by canvas units, as a thumb dragging it would.
    void MoveKnob(engine::Vector2 canvasUnits) {
        // World positions are in pixels here: 100 canvas units at scale 2 move the knob by 200.
        const float scale = canvas->transform().localScale().x;
        engine::Vector3 p = knob->transform().position();
        knob->transform().SetPosition({p.x + canvasUnits.x * scale, p.y + canvasUnits.y * scale, p.z});
    }
    // A direction other than zero marks a drag. It does not set the size of the turn, which comes
    // from the knob's position.
    void Press() { stick->SetDirection({0.5f, 0}); }
    void Release() { stick->SetDirection({0, 0}); }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* knob = nullptr;
    engine::OnScreenStick* stick = nullptr;
    LookJoystickController* look = nullptr;
};

TEST_F(LookJoystickTest, FirstFrameOfADragOnlyMarksTheKnobThenItsMovementTurnsByCanvasWidths) {
    Build();
    EXPECT_EQ(look->GetDelta(), engine::Vector2(0, 0)) << "released";

    Press();
    EXPECT_EQ(look->GetDelta(), engine::Vector2(0, 0)) << "first frame of the drag";
    // 100 of the canvas's 1000 units, or 200 of 2000 pixels, give a turn of 0.1.
    MoveKnob({100, 0});
    const engine::Vector2 turned = look->GetDelta();
    EXPECT_NEAR(turned.x, 0.1f, 1e-6f);
    EXPECT_NEAR(turned.y, 0.0f, 1e-6f);
    EXPECT_EQ(look->GetDelta(), engine::Vector2(0, 0)) << "a knob held still turns nothing";

    Release();
    EXPECT_EQ(look->GetDelta(), engine::Vector2(0, 0));
    // A new drag starts from where the knob is now, not from where the last one ended.
    MoveKnob({-300, 40});
    Press();
    EXPECT_EQ(look->GetDelta(), engine::Vector2(0, 0));
}

// The expected turn is moved / 1000 × multiplier × sensitivity, worked out for each axis.
struct TurnCase {
    const char* name;
    float sensitivity;
    engine::Vector2 multiplier;
    engine::Vector2 moved;  // canvas units
    engine::Vector2 expected;
};

class LookJoystickTurnTest : public LookJoystickTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(LookJoystickTurnTest, ScalesByTheMultiplierAndTheSensitivity) {
    const TurnCase& c = GetParam();
    Root::Common::SettingsManager::UpdateMouseSensitivity(c.sensitivity);
    Build();
    look->LookSpeedMultiplier = c.multiplier;
    // The discarded call after the press sets the mark. Without it, the call after the move would
    // be the first of the drag and return zero.
    Press();
    (void)look->GetDelta();
    MoveKnob(c.moved);
    const engine::Vector2 d = look->GetDelta();
    EXPECT_NEAR(d.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(d.y, c.expected.y, 1e-6f);
}

// Vertical movement is divided by the width as well: -50 / 1000 × 0.5 = -0.025, where the height
// of 500 units would give -0.05.
INSTANTIATE_TEST_SUITE_P(Scaling, LookJoystickTurnTest,
                         ::testing::Values(TurnCase{"defaults", 1.0f, {1, 1}, {100, 0}, {0.1f, 0}},
                                           TurnCase{"half sensitivity", 0.5f, {1, 1}, {100, -50}, {0.05f, -0.025f}},
                                           TurnCase{"multiplier per axis", 1.0f, {2, 0.5f}, {100, 100}, {0.2f, 0.05f}},
                                           TurnCase{"highest sensitivity", 1.7f, {1, 1}, {-10, 0}, {-0.017f, 0}}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(LookJoystickTest, ZeroWidthCanvasTurnsNothingAndIsLoggedOnce) {
    UseScreen(0, 1000);
    Build(1.0f);
    Press();
    for (int frame = 0; frame < 3; ++frame) {
        // At width 0 a plain division would give 0 / 0 in x and 25 / 0 in y, neither of them
        // finite. The first round only marks the knob, so the later two are the ones with a
        // movement to divide.
        MoveKnob({0, 25});
        const engine::Vector2 d = look->GetDelta();
        EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y));
        EXPECT_EQ(d, engine::Vector2(0, 0));
        Step();
    }
    EXPECT_EQ(logs.Count("[LookJoystickController] The canvas of "), 1) << logs.Dump();
}

TEST_F(LookJoystickTest, StickWithoutItsReferencesTurnsNothing) {
    look = Spawn("LookArea")->AddComponent<LookJoystickController>();
    // Build() is not called, so canvas, pointer and stick are unset. Two frames and a call still
    // leave one log entry.
    Step(2);
    EXPECT_EQ(look->GetDelta(), engine::Vector2(0, 0));
    EXPECT_EQ(logs.Count("the touch look turns nothing"), 1) << logs.Dump();
}

}  // namespace
