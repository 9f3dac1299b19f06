/*
 * Runs a UIFade over a panel with an image and a child text, and follows it through fade-in, hold,
 * fade-out and clean-up. The tests step frames and read the alpha of the graphics, the fader's
 * flags and the two event counters. Since a finished fade can destroy the fader, the panel or
 * both, their lifetime is watched through Ref handles and not through the raw pointers.
 */
#include "Core/Base/UI/Game/HudTextTypes.h"
#include "Core/Helpers/UIFade.h"

#include "Engine/Core/Time.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

using Kestrane::Helpers::UIFade;
using Disable = UIFade::DisableTypeAfter;
using After = UIFade::FadeOutAfter;

// A panel with an image background and a text child.
class UIFadeTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterHudTextTypes();
        panel = Spawn("Panel");
        image = panel->AddComponent<engine::Image>();
        text = Spawn("Label", panel)->AddComponent<engine::Text>();
        // The graphics have to exist before the fader is made and used, so the image and the label
        // are added first.
        fade = UIFade::Instance(panel, "[UIFader]Panel");
        fadeObject = &fade->gameObject();
        panelRef = panel;
        fade->OnFadeInEvent.Subscribe([this] { ++fadedIn; });
        fade->OnFadeOutEvent.Subscribe([this] { ++fadedOut; });
    }
    void TearDown() override {
        // The time scale is global. Left at 0 by a test, it would freeze the fades of the tests
        // after it.
        engine::Time::SetTimeScale(1);
        EngineTest::TearDown();
    }

    engine::GameObject* panel = nullptr;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    UIFade* fade = nullptr;
    // These can still be asked for validity after the objects are destroyed, when fade and panel
    // must no longer be used.
    engine::Ref<engine::GameObject> fadeObject, panelRef;
    int fadedIn = 0, fadedOut = 0;
};

TEST_F(UIFadeTest, TimeTriggerHoldsAtTheCapsThenDisablesTheTarget) {
    fade->ImageTextAlpha(0.75f, 1);
    panel->SetActive(false);
    // The 3 is the hold in seconds: 2.9 s after the fade-in the text is still at 1, and it drops
    // within the next 20 frames.
    fade->FadeInOut(1, 1.2f, 6, 3, false, Disable::Disable, After::Time);
    EXPECT_TRUE(panel->activeSelf()) << "a fade shows its target";

    ASSERT_TRUE(RunUntil([&] { return fade->fadedIn(); }, 60));
    EXPECT_EQ(fadedIn, 1);
    EXPECT_FLOAT_EQ(text->color.a, 1);
    EXPECT_FLOAT_EQ(image->color.a, 0.75f) << "images stop at their cap";

    StepSeconds(2.9);
    EXPECT_FLOAT_EQ(text->color.a, 1) << "still holding";
    ASSERT_TRUE(RunUntil([&] { return text->color.a < 1; }, 20));
    EXPECT_EQ(fadedOut, 0);

    ASSERT_TRUE(RunUntil([&] { return fade->fadeCompleted(); }, 60));
    EXPECT_EQ(fadedOut, 1);
    EXPECT_FALSE(panel->activeSelf()) << "disabled in the completing frame";
    EXPECT_TRUE(fadeObject.IsValid());
    Step();
    EXPECT_FALSE(fadeObject.IsValid()) << "the fader goes the frame after";
    EXPECT_TRUE(panelRef.IsValid());
}

TEST_F(UIFadeTest, StandsStillWhileTheTimeScaleIsZero) {
    fade->FadeInOut(1, 1.2f, 6, 3, false, Disable::Disable, After::Time);
    Step(10);
    float alpha = fade->GetAlpha();
    EXPECT_GT(alpha, 0);
    engine::Time::SetTimeScale(0);
    // The fade runs on scaled time, so even 200 frames add nothing to the alpha.
    Step(200);
    EXPECT_FLOAT_EQ(fade->GetAlpha(), alpha);
    EXPECT_FALSE(fade->fadedIn());
}

TEST_F(UIFadeTest, BoolTriggerHoldsUntilTheFlagThenDestroysBoth) {
    // With the Bool trigger the hold time of 0 does not end the hold. Five seconds later the text
    // is still at full alpha, until fadeOut is set.
    fade->FadeInOut(1, 12, 12, 0, false, Disable::BothDestroy, After::Bool);
    StepSeconds(5);
    EXPECT_TRUE(fade->fadedIn());
    EXPECT_FLOAT_EQ(text->color.a, 1);
    fade->fadeOut = true;
    // The condition reads panelRef because the fader itself is gone once it holds.
    ASSERT_TRUE(RunUntil([&] { return !panelRef.IsValid(); }, 30));
    EXPECT_FALSE(fadeObject.IsValid()) << "both go in the same frame";
    EXPECT_EQ(fadedOut, 1);
}

TEST_F(UIFadeTest, FixedValuesAndSingleFades) {
    fade->SetFadeValues({UIFade::FadeValue(panel, 1.0f)});
    fade->FadeInOut(1, 1.2f, 6, 3, false, Disable::Disable, After::Time);
    Step(5);
    EXPECT_FLOAT_EQ(image->color.a, 1) << "a fixed value is neither faded nor capped";
    EXPECT_NEAR(text->color.a, fade->GetAlpha(), 1e-6);
    EXPECT_LT(text->color.a, 0.2f);

    text->SetAlpha(0.3f);
    // Clears the fixed value, so the panel's image takes part in the next fade again.
    fade->SetFadeValues({});
    fade->FadeInOut(1, 1.2f, 6, 3, true, Disable::Disable, After::Time);
    EXPECT_FLOAT_EQ(fade->GetAlpha(), 0) << "restarts from 0";
    Step(5);
    EXPECT_LT(image->color.a, 0.2f);
    EXPECT_FLOAT_EQ(text->color.a, 0.3f) << "a single fade leaves the children alone";
}

TEST_F(UIFadeTest, ATargetDestroyedMidFadeTakesTheFaderWithIt) {
    fade->FadeInOut(1, 1.2f, 6, 3, false, Disable::Disable, After::Time);
    Step(3);
    engine::Destroy(panel);
    Step(2);
    EXPECT_FALSE(fadeObject.IsValid());
}

TEST_F(UIFadeTest, InstanceFindsTheLiveFaderOfATarget) {
    EXPECT_EQ(UIFade::Instance(panel, "[UIFader]Panel"), fade);
    EXPECT_EQ(UIFade::FindUIFader(panel), fade);
    // The label has no fader of its own, and the one on its parent panel is not reported for it.
    EXPECT_EQ(UIFade::FindUIFader(text->gameObject().parent() == panel ? &text->gameObject() : nullptr), nullptr);
    fade->ResetGraphicsColor(0.4f);
    EXPECT_FLOAT_EQ(image->color.a, 0.4f);
    EXPECT_FLOAT_EQ(text->color.a, 0.4f);
}

}  // namespace
