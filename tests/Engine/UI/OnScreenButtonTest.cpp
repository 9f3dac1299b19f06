/*
 * Drives an on-screen button with pointer events and reads the result through the "Use" action, as
 * game code would. SetUp puts the button on the HUD canvas and notes its screen centre, where the
 * presses are aimed. IsPressed follows the pointer at once, but the action is read only after a
 * Step has run a frame.
 */
#include "Engine/UI/OnScreenButton.h"

#include "Engine/Core/Transform.h"
#include "tests/Engine/UI/OnScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector2;

class OnScreenButtonTest : public OnScreenFixture {
protected:
    void SetUp() override {
        OnScreenFixture::SetUp();
        button = Picture("UseButton", nullptr, {700, -300}, {120, 120})->gameObject().AddComponent<engine::OnScreenButton>();
        button->controlPath = "<Gamepad>/buttonWest";
        Step();
        const engine::Vector3 p = button->transform().position();
        centre = {p.x, p.y};
    }

    engine::OnScreenButton* button = nullptr;
    Vector2 centre;
};

TEST_F(OnScreenButtonTest, HoldsItsPadControlDownWhileThePointerIsDown) {
    eventSystem->PointerDown(centre, 0);
    EXPECT_TRUE(button->IsPressed());
    Step();
    EXPECT_TRUE(use->WasPressedThisFrame());
    Step(5);
    EXPECT_TRUE(use->IsHeld()) << "held, not tapped";
    eventSystem->PointerUp(centre + Vector2(200, 0), 0);  // let go off the button
    EXPECT_FALSE(button->IsPressed());
    Step();
    EXPECT_TRUE(use->WasReleasedThisFrame());
}

TEST_F(OnScreenButtonTest, ADisableOrDestroyWhileHeldReleasesTheControl) {
    eventSystem->PointerDown(centre, 0);
    Step();
    ASSERT_TRUE(use->IsHeld());
    button->gameObject().SetActive(false);
    Step();
    EXPECT_FALSE(use->IsHeld()) << "hidden under the thumb";
    // Lifts pointer 0 while the button is hidden, so the second half starts with a fresh press.
    eventSystem->PointerUp(centre, 0);

    button->gameObject().SetActive(true);
    Step();
    eventSystem->PointerDown(centre, 0);
    Step();
    ASSERT_TRUE(use->IsHeld());
    engine::Destroy(&button->gameObject());
    // The object goes at the end of the first frame; the second reads the action after that.
    Step(2);
    EXPECT_FALSE(use->IsHeld()) << "destroyed under the thumb";
}

}  // namespace
