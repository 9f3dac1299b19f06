/*
 * Checks that a fade takes a black panel from opaque to transparent over its duration and then
 * deactivates it. StartFade builds the scene, notes the engine time and runs the first frame;
 * StepTo then moves to a moment measured from that start. The cases cover ordinary durations, a
 * zero duration and a time scale of zero in mid-fade.
 */
#include "Root/Common/FadeController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/Image.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A scene whose black panel is authored hidden; the fade shows it and takes it away.
class FadeControllerTest : public testhost::EngineTest {
protected:
    // Panel and duration are set before the first Step, so the fade has them when it starts.
    // startedAt is read before that Step, so the first frame counts as elapsed time.
    void StartFade(float duration) {
        NewScene("ShipCrashScene");
        panel = Spawn("FadePanel")->AddComponent<engine::Image>();
        panel->color = engine::Color::Black();
        panel->gameObject().SetActive(false);
        auto* fade = Spawn("Fade")->AddComponent<FadeController>();
        fade->FadePanel = panel;
        fade->Duration = duration;
        startedAt = engine::Time::time();
        Step();
    }
    // Ends only when engine time reaches the target, so it must not be called while that clock
    // stands still; a target already passed runs no frame.
    void StepTo(double seconds) {
        while (engine::Time::time() - startedAt < seconds) Step();
    }

    engine::Image* panel = nullptr;
    double startedAt = 0;
};

class FadeDurationTest : public FadeControllerTest, public ::testing::WithParamInterface<float> {};

TEST_P(FadeDurationTest, FadesOutOverTheDurationThenHidesThePanel) {
    const float duration = GetParam();
    StartFade(duration);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    StepTo(duration / 2);
    // Half of the duration should leave half of the alpha. The tolerance of 0.04 allows for frames
    // that don't land on the midpoint: 0.04 s for a duration of 1, 0.1 s for 2.5.
    EXPECT_NEAR(panel->color.a, 0.5f, 0.04f);
    StepTo(duration - 0.05);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_GT(panel->color.a, 0.0f);
    StepTo(duration + 0.05);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->color.a, 0.0f);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(Durations, FadeDurationTest, ::testing::Values(1.0f, 2.5f), [](const auto& info) {
    // Test names can't hold a decimal point, so 2.5 becomes 25_tenths.
    return testhost::CaseName(info.index, std::to_string(static_cast<int>(info.param * 10)) + "_tenths");
});

TEST_F(FadeControllerTest, ZeroDurationShowsTheSceneAtOnce) {
    StartFade(0.0f);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->color.a, 0.0f);
    Step(10);
    // Dividing elapsed time by a zero duration could give NaN, so later frames are checked as well
    // as the first.
    EXPECT_FALSE(std::isnan(panel->color.a));
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(FadeControllerTest, PauseHoldsTheFade) {
    StartFade(1.0f);
    StepTo(0.4);
    const float alpha = panel->color.a;
    engine::Time::SetTimeScale(0);
    // Steps by frame count and not with StepTo, whose loop depends on engine time moving.
    Step(120);
    EXPECT_EQ(panel->color.a, alpha);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    engine::Time::SetTimeScale(1);
    StepTo(1.05);
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

}  // namespace
