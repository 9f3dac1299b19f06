/*
 * Runs fades frame by frame and checks the reported values, the state flags, the number of
 * completions and what happens to the faded object and the fader afterwards. The fixture records
 * each reported value and completion through subscriptions made before a fade starts. Fade takes
 * its first step inside the call, so a test that counts frames has one step more than it asks of
 * Step.
 */
#include "Core/Base/UI/Game/HudTextTypes.h"
#include "Core/Helpers/Fader.h"

#include "Engine/Core/Time.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

using Kestrane::Helpers::Fader;

class FaderTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterHudTextTypes();
        target = Spawn("Panel");
        fader = Fader::Instance(target, "[Fader]");
        faderObject = &fader->gameObject();
        fader->OnFade.Subscribe([this](float v) { values.push_back(v); });
        fader->OnFadeCompleted.Subscribe([this] { ++completions; });
    }
    // Some tests pause the game, and the time scale is global, so it is restored before the next
    // test runs.
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        EngineTest::TearDown();
    }
    static Fader::FadeSettings Settings(float from, float to) {
        Fader::FadeSettings s;
        s.startValue = from;
        s.endValue = to;
        return s;
    }

    engine::GameObject* target = nullptr;
    Fader* fader = nullptr;
    // Tells whether the fader's object still exists after a completion may have destroyed it; the
    // plain fader pointer cannot show that.
    engine::Ref<engine::GameObject> faderObject;
    std::vector<float> values;
    int completions = 0;
};

TEST_F(FaderTest, FadesInOnRealTimeWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0);
    Step();  // a frame so that the first step has a real delta
    auto s = Settings(0, 1);
    s.oneWayFade = true;
    s.destroyFader = false;
    fader->Fade(s);
    ASSERT_EQ(values.size(), 1u) << "the first step is taken at once";

    // 1 / 1.2 s at 60 frames a second is 50 frames.
    Step(47);
    // The immediate step plus 47 frames make 48 steps of 1.2 / 60 = 0.02, which is 0.96. Three
    // more pass the 50 needed, and the last is cut off at 1.
    EXPECT_FALSE(fader->IsFadedIn());
    EXPECT_NEAR(fader->FadingValue(), 48 * 1.2f / 60, 1e-4);
    Step(3);
    EXPECT_TRUE(fader->IsFadedIn());
    EXPECT_NEAR(fader->FadingValue(), 1, 1e-5);
    EXPECT_EQ(completions, 1);
    for (size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
    EXPECT_NEAR(values.back(), 1, 1e-5) << "the last step stops at the end value";
    EXPECT_LE(values.back(), 1);
    EXPECT_FALSE(fader->IsFadedOut()) << "a one-way fade never fades out";
}

TEST_F(FaderTest, EqualValuesCompleteInTheSameCall) {
    fader->Fade(Settings(0.5f, 0.5f));
    // With no distance to cover there is no value to report, so both flags and the completion are
    // set before Fade returns and OnFade stays silent.
    EXPECT_TRUE(fader->IsFadedIn());
    EXPECT_TRUE(fader->IsFadedOut());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(values.empty());
}

TEST_F(FaderTest, SignalHoldsTheFadeAndAnEarlySignalCounts) {
    auto s = Settings(0, 1);
    s.fadeInSpeed = 6;  // 10 frames
    s.fadeOutSpeed = 6;
    s.fadeOutAfterSignal = true;
    s.destroyFader = false;
    Step();
    fader->Fade(s);
    // Thirty frames are three times what the fade-in needs, so a value of 1 here means the fade is
    // waiting.
    Step(30);
    EXPECT_TRUE(fader->IsFadedIn());
    EXPECT_FLOAT_EQ(fader->FadingValue(), 1) << "held until the signal";
    fader->FadeOutSignal();
    Step(12);
    EXPECT_TRUE(fader->IsFadedOut());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(faderObject.IsValid());

    // Signalled while still fading in: fades out right after reaching the end.
    fader->Fade(s);
    EXPECT_FALSE(fader->fadeOut()) << "Fade clears an old signal";
    // Three frames leave the fade-in under way at about 0.4. The signal must be remembered,
    // because nothing repeats it once the end is reached.
    Step(3);
    fader->FadeOutSignal();
    Step(8);
    EXPECT_TRUE(fader->IsFadedIn());
    Step(12);
    EXPECT_TRUE(fader->IsFadedOut());
    EXPECT_EQ(completions, 2);
}

TEST_F(FaderTest, TheWaitIsOnRealSeconds) {
    engine::Time::SetTimeScale(0);
    auto s = Settings(0, 1);
    // At speed 60 a full fade takes one frame, so the 0.5 s wait, 30 frames, decides the timing:
    // still held after 20 frames, finished after 40. A wait on scaled time would not end while the
    // game is paused.
    s.fadeInSpeed = 60;
    s.fadeOutSpeed = 60;
    s.fadeOutWait = 0.5f;
    s.destroyFader = false;
    Step();
    fader->Fade(s);
    Step(20);
    EXPECT_FLOAT_EQ(fader->FadingValue(), 1);
    Step(20);
    EXPECT_TRUE(fader->IsFadedOut());
    EXPECT_EQ(completions, 1);
}

TEST_F(FaderTest, ARestartAbandonsTheRunningFadeWithoutCompleting) {
    auto s = Settings(0, 1);
    s.fadeInSpeed = 6;
    Step();
    fader->Fade(s);
    Step(5);
    EXPECT_GT(fader->FadingValue(), 0.4f);
    // Equal values complete at once, so this count of 1 belongs to the new fade. The old one was
    // at about 0.6, and a routine left running would go on changing the value or add a completion
    // in the 30 frames that follow.
    auto back = Settings(0.2f, 0.2f);
    back.destroyFader = false;
    fader->Fade(back);
    EXPECT_EQ(completions, 1) << "only the new fade completes";
    EXPECT_FLOAT_EQ(fader->FadingValue(), 0.2f);
    Step(30);
    EXPECT_EQ(completions, 1) << "the abandoned routine never resumes";
}

TEST_F(FaderTest, CompletionActsOnTheActionObject) {
    struct Case {
        Fader::DestroyType action;
        bool destroyFader;
        bool objectAlive, objectActive, faderAlive;
    };
    const Case cases[] = {
        {Fader::DestroyType::None, true, true, true, false},
        {Fader::DestroyType::Disable, false, true, false, true},
        {Fader::DestroyType::Destroy, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        engine::GameObject* obj = Spawn("Icon");
        engine::Ref<engine::GameObject> objRef = obj;
        // The object starts inactive so that the None row, which expects it active, proves that
        // the fade switched it on. Start and end are equal, so the action runs within Fade, and
        // the Step lets pending destruction take place before the handles are read.
        obj->SetActive(false);
        Fader* f = Fader::Instance(obj, "[Fader]");
        engine::Ref<engine::GameObject> fRef = &f->gameObject();
        auto s = Settings(1, 1);
        s.actionObj = obj;
        s.fadedOutAction = c.action;
        s.destroyFader = c.destroyFader;
        f->Fade(s);
        Step();
        EXPECT_EQ(objRef.IsValid(), c.objectAlive);
        // After the Destroy row the plain pointer is dangling, so it is used just while the handle
        // is valid.
        if (objRef) {
            EXPECT_EQ(obj->activeSelf(), c.objectActive) << "a fade activates its object first";
        }
        EXPECT_EQ(fRef.IsValid(), c.faderAlive);
    }
}

TEST_F(FaderTest, InstanceReturnsTheLiveFaderOfATarget) {
    EXPECT_EQ(Fader::Instance(target, "[Fader]"), fader);
    engine::GameObject* other = Spawn("Other");
    Fader* second = Fader::Instance(other, "[Fader] Stamina");
    EXPECT_NE(second, fader);
    EXPECT_EQ(second->gameObject().name(), "[Fader] Stamina");
    EXPECT_EQ(second->FadingObj(), other);
    engine::Destroy(faderObject.Get());
    Step();
    // The old pointer is dead by now, so the checks look for a fader with the right target instead
    // of comparing addresses.
    EXPECT_NE(Fader::Instance(target, "[Fader]"), nullptr);
    EXPECT_EQ(Fader::Instance(target, "[Fader]")->FadingObj(), target);
}

}  // namespace
