/*
 * Checks that AudioFade::Volume moves a source's volume from its present value to a clamped
 * target, follows scaled time, reports its completion and vanishes with the source. Each test
 * fades the source spawned in SetUp and steps frames. The time scale is global, so TearDown puts
 * it back to 1 for later tests.
 */
#include "Engine/Audio/AudioFade.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Tween/Tweens.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

class AudioFadeTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        frameDelta = 0.125f;  // exact in binary, so the fade ends on a known frame
        source = Spawn("Music")->AddComponent<engine::AudioSource>();
        source->volume = 0.8f;
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        EngineTest::TearDown();
    }
    engine::AudioSource* source = nullptr;
};

TEST_F(AudioFadeTest, FadesFromThePresentVolumeOnScaledTime) {
    bool completed = false;
    engine::AudioFade::Volume(*source, 0, 2)->OnComplete([&] { completed = true; });
    StepSeconds(1);
    EXPECT_GT(source->volume, 0.0f);
    EXPECT_LT(source->volume, 0.8f);
    const float halfway = source->volume;

    engine::Time::SetTimeScale(0);  // a paused game holds the fade
    Step(20);
    // Compared exactly: a held fade must not move at all.
    EXPECT_EQ(source->volume, halfway);
    engine::Time::SetTimeScale(1);
    StepSeconds(1);
    EXPECT_EQ(source->volume, 0.0f);
    EXPECT_TRUE(completed);
}

TEST_F(AudioFadeTest, ZeroSecondsEndsAtTheNextFrameAndTargetsAreClamped) {
    // The target 3 is clamped to 1.
    engine::AudioFade::Volume(*source, 3, 0);
    Step();
    EXPECT_EQ(source->volume, 1.0f);
    // The optional function scales the result: a gain of 0 leaves silence although the target is
    // full volume.
    engine::AudioFade::Volume(*source, 1, 1, [] { return 0.0f; });  // silenced by its gain
    StepSeconds(1);
    EXPECT_EQ(source->volume, 0.0f);
}

TEST_F(AudioFadeTest, DiesWithItsSourceWithoutCallbacks) {
    bool completed = false;
    engine::AudioFade::Volume(*source, 0, 2)->OnComplete([&] { completed = true; });
    Step();
    engine::Runtime::Get().Destroy(&source->gameObject());
    // Three seconds run past the fade's two, so a tween left alive would have completed.
    StepSeconds(3);
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

}  // namespace
