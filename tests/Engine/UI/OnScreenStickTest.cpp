/*
 * Moves an on-screen stick by pointer and by SetDirection, and follows the push from the knob's
 * place on screen to Direction and on to the "Move" action. The knob and Direction answer at once,
 * while the action needs a Step first. The tests compare against the resting place saved in rest,
 * so a test that changes the canvas scale must measure it again.
 */
#include "Engine/UI/OnScreenStick.h"

#include "Engine/Core/Transform.h"
#include "tests/Engine/UI/OnScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector2;

// A stick in the bottom-left corner of the HUD: a 200-unit pad holding an 80-unit knob.
class OnScreenStickTest : public OnScreenFixture {
protected:
    void SetUp() override {
        OnScreenFixture::SetUp();
        auto* pad = Picture("Pad", nullptr, {-700, -300}, {200, 200});
        knob = Picture("Knob", &pad->gameObject(), {0, 0}, {80, 80})->gameObject().AddComponent<engine::OnScreenStick>();
        // The full push in canvas units: an offset of 30 reads as 30 / 50 = 0.6.
        knob->movementRange = 50;
        Step();
        rest = KnobScreen();
    }
    Vector2 KnobScreen() const {
        const engine::Vector3 p = knob->transform().position();
        return {p.x, p.y};
    }

    engine::OnScreenStick* knob = nullptr;
    Vector2 rest;
};

TEST_F(OnScreenStickTest, ADragMovesTheKnobWithinItsRangeAndFeedsThePadStick) {
    eventSystem->PointerDown(rest, 0);
    EXPECT_EQ(knob->Direction(), Vector2(0, 0)) << "pressed on its centre";
    eventSystem->PointerMove(rest + Vector2(30, 0), 0);
    EXPECT_EQ(KnobScreen(), rest + Vector2(30, 0));
    EXPECT_EQ(knob->Direction(), Vector2(0.6f, 0));
    Step();
    EXPECT_EQ(move->ReadVector2(), Vector2(0.6f, 0)) << "read as the pad's left stick";

    // The pull of 300 is cut to the range of 50, so the direction is -50 / 50 = -1 and not -6.
    eventSystem->PointerMove(rest + Vector2(0, -300), 0);
    EXPECT_EQ(KnobScreen(), rest + Vector2(0, -50)) << "held at the edge of its range";
    EXPECT_EQ(knob->Direction(), Vector2(0, -1));
    Step();
    EXPECT_EQ(move->ReadVector2(), Vector2(0, -1));

    eventSystem->PointerUp(rest + Vector2(0, -300), 0);
    EXPECT_EQ(KnobScreen(), rest) << "back where it rested";
    EXPECT_EQ(knob->Direction(), Vector2(0, 0));
    Step();
    EXPECT_EQ(move->ReadVector2(), Vector2(0, 0));
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(OnScreenStickTest, SetDirectionMovesTheKnobSoACanvasReaderSeesTheThumb) {
    // A reader converting the knob's world position into the canvas rectangle sees canvas units,
    // whatever the canvas scale.
    canvas->scaleFactor = 2;
    canvas->ApplyScreen();
    Step();
    // The knob's screen position depends on the scale, so the value taken in SetUp no longer
    // serves.
    rest = KnobScreen();
    auto& canvasRect = *canvasObject->GetComponent<engine::RectTransform>();
    const Vector2 restOnCanvas = canvasRect.ScreenPointToLocalPoint(rest);

    // Half of the 50-unit range is 25 canvas units on each axis, which is 50 pixels at scale 2.
    knob->SetDirection({0.5f, 0.5f});
    EXPECT_EQ(canvasRect.ScreenPointToLocalPoint(KnobScreen()) - restOnCanvas, Vector2(25, 25));
    EXPECT_EQ(KnobScreen() - rest, Vector2(50, 50)) << "two screen pixels per canvas unit";
    Step();
    EXPECT_EQ(move->ReadVector2(), Vector2(0.5f, 0.5f));

    // The length is 5, so the direction becomes (3/5, 4/5) and the knob sits 30 and 40 units out.
    knob->SetDirection({3, 4});
    EXPECT_EQ(knob->Direction(), Vector2(0.6f, 0.8f)) << "a direction longer than 1 is clamped";
    EXPECT_EQ(canvasRect.ScreenPointToLocalPoint(KnobScreen()) - restOnCanvas, Vector2(30, 40));

    // A zero direction counts as letting go, as a pointer release does.
    knob->SetDirection({0, 0});
    EXPECT_FALSE(knob->IsHeld());
    EXPECT_EQ(KnobScreen(), rest);
    Step();
    EXPECT_EQ(move->ReadVector2(), Vector2(0, 0));
}

TEST_F(OnScreenStickTest, DisablingAHeldStickLetsGoAndABadRangeMovesNothing) {
    knob->SetDirection({1, 0});
    Step();
    ASSERT_EQ(move->ReadVector2(), Vector2(1, 0));
    knob->SetEnabled(false);
    EXPECT_EQ(KnobScreen(), rest);
    Step();
    EXPECT_EQ(move->ReadVector2(), Vector2(0, 0)) << "no stick left pushed by a hidden widget";

    knob->SetEnabled(true);
    // With no range there is nothing to divide an offset by. SetDirection, the press and the move
    // all meet the bad range, yet together they log one error.
    knob->movementRange = 0;
    knob->SetDirection({1, 0});
    eventSystem->PointerDown(rest + Vector2(20, 0), 0);
    eventSystem->PointerMove(rest + Vector2(40, 0), 0);
    EXPECT_EQ(KnobScreen(), rest);
    EXPECT_EQ(knob->Direction(), Vector2(0, 0));
    Step();
    EXPECT_EQ(move->ReadVector2(), Vector2(0, 0));
    EXPECT_EQ(logs.Count("[OnScreenStick] movementRange must be above 0"), 1) << logs.Dump();
}

}  // namespace
