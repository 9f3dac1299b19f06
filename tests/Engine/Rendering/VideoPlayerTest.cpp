/*
 * Drives a video player frame by frame through preparing, playing, pausing, seeking, looping and
 * ending. Play or Pause starts the preparation, which takes two steps, and after that each step of
 * a playing clip moves it one video frame. Many step counts are therefore written as a sum, with
 * the 2 for preparation first. The fixture counts the two events, so that a test can tell one
 * notification from several.
 */
#include "Engine/Rendering/VideoPlayer.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioTypes.h"
#include "Engine/Core/Time.h"
#include "Engine/Rendering/RenderTexture.h"
#include "Engine/Rendering/RenderingTypes.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

// A 2 s clip at 8 frames a second under a frame of 1/8 s: every frame advances exactly one video
// frame, so positions are exact.
class VideoPlayerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterAudioTypes();
        engine::RegisterRenderingTypes();
        engine::InstallRendering();
        // An eighth of a second is exact in binary, so repeated adding brings no rounding error
        // and times can be compared exactly.
        frameDelta = 0.125f;
        clip = engine::VideoClip::Create("Tape", 2.0, 8.0);
        player = Spawn("TV")->AddComponent<engine::VideoPlayer>();
        player->clip = clip;
        player->prepareCompleted.Subscribe([this](engine::VideoPlayer&) { ++prepared; });
        player->loopPointReached.Subscribe([this](engine::VideoPlayer&) { ++ends; });
    }
    void TearDown() override {
        // The time scale is global and one test sets it to 0; left there, it would carry over into
        // later tests.
        engine::Time::SetTimeScale(1);
        EngineTest::TearDown();
    }

    std::shared_ptr<engine::VideoClip> clip;
    engine::VideoPlayer* player = nullptr;
    int prepared = 0;
    int ends = 0;
};

TEST_F(VideoPlayerTest, PlayPreparesOverTwoFramesThenAdvancesOnUnscaledTime) {
    EXPECT_EQ(clip->frameCount(), 16);
    // At scale 0 scaled time stands still, so the progress seen below can come only from unscaled
    // time.
    engine::Time::SetTimeScale(0);
    player->Play();
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    Step();
    EXPECT_FALSE(player->isPrepared()) << "a frame or two to prepare";
    Step();
    EXPECT_TRUE(player->isPrepared());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(prepared, 1);
    EXPECT_DOUBLE_EQ(player->time(), 0) << "the first frame shows in the frame that prepared it";
    // Four steps of 0.125 s make 0.5 s, and 0.5 s at 8 frames a second is frame 4.
    Step(4);
    EXPECT_DOUBLE_EQ(player->time(), 0.5);
    EXPECT_EQ(player->frame(), 4);
}

TEST_F(VideoPlayerTest, PauseKeepsTheFrameAndStopRewinds) {
    player->Play();
    Step(2 + 5);
    player->Pause();
    EXPECT_TRUE(player->isPaused());
    EXPECT_FALSE(player->isPlaying());
    Step(3);
    EXPECT_EQ(player->frame(), 5);
    player->Play();
    EXPECT_TRUE(player->isPlaying()) << "already prepared: it resumes at once";
    Step(2);
    EXPECT_EQ(player->frame(), 7);
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPaused());
    EXPECT_EQ(player->frame(), 0);
    EXPECT_DOUBLE_EQ(player->time(), 0);
    // Neither resuming nor stopping raised the event a second time.
    EXPECT_EQ(prepared, 1);
}

TEST_F(VideoPlayerTest, ASeekBeforePreparationIsKeptAndAppliedOncePrepared) {
    // Frame 10 at 8 frames a second lies at 1.25 s, the time expected once the clip is prepared.
    player->SetFrame(10);
    EXPECT_EQ(player->frame(), 10);
    EXPECT_FALSE(player->isPrepared());
    player->Pause();  // prepares without starting
    Step(2);
    EXPECT_TRUE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), 10);
    EXPECT_DOUBLE_EQ(player->time(), 1.25);
    player->Play();
    // One step is enough here, because the pause has already paid for the preparation.
    Step();
    EXPECT_EQ(player->frame(), 11);
}

TEST_F(VideoPlayerTest, SeeksAreClampedToTheClip) {
    player->SetFrame(-3);
    EXPECT_EQ(player->frame(), 0);
    // The clip has 16 frames, numbered 0 to 15, so a seek past the end lands on 15.
    player->SetFrame(1000);
    EXPECT_EQ(player->frame(), 15);
    player->SetTime(-1);
    EXPECT_DOUBLE_EQ(player->time(), 0);
}

TEST_F(VideoPlayerTest, AClipStopsAtItsEndOrWrapsWhenLooping) {
    player->Play();
    // Sixteen steps of 0.125 s reach 2.0 s exactly. That time would work out as frame 16, so the
    // frame number is held at 15 while the time keeps the full length.
    Step(2 + 16);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 2.0);
    EXPECT_EQ(player->frame(), 15) << "the last frame stays up";
    EXPECT_EQ(ends, 1);
    // Steps after the end must not report the end again.
    Step(3);
    EXPECT_EQ(ends, 1);

    player->isLooping = true;
    player->Stop();
    player->Play();
    // Stop kept the preparation, so no two extra steps are needed. Of the 19 steps, 16 reach the
    // end and wrap, and 3 lead to frame 3. The second end is this wrap; the first came from the
    // run above.
    Step(16 + 3);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frame(), 3);
    EXPECT_EQ(ends, 2);
}

TEST_F(VideoPlayerTest, AnEndedClipStartsOverOnPlay) {
    player->Play();
    Step(2 + 16);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    // Read before any step: Play itself rewinds a clip that stands at its end.
    EXPECT_EQ(player->frame(), 0);
}

TEST_F(VideoPlayerTest, ChangingTheClipDropsThePreparationAndRewinds) {
    player->Play();
    Step(2 + 4);
    // Assigning the clip is enough; the state reads as unprepared and rewound without a step in
    // between.
    player->clip = engine::VideoClip::Create("Other", 1.0, 8.0);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_DOUBLE_EQ(player->time(), 0);
    Step(2);
    EXPECT_FALSE(player->isPlaying()) << "a new clip waits for its own play";
    player->Play();
    // The new clip is prepared afresh, so two steps go by before the one that advances, and the
    // event count rises to 2.
    Step(2 + 1);
    EXPECT_EQ(player->frame(), 1);
    EXPECT_EQ(prepared, 2);
}

TEST_F(VideoPlayerTest, ADisabledPlayerNeitherPreparesNorAdvances) {
    player->Play();
    player->SetEnabled(false);
    Step(4);
    EXPECT_FALSE(player->isPrepared());
    // The earlier Play is remembered while disabled, but the four steps count for nothing:
    // preparation still takes two steps from here, then three advance.
    player->SetEnabled(true);
    Step(2 + 3);
    EXPECT_EQ(player->frame(), 3);
}

TEST_F(VideoPlayerTest, TheTargetTextureIsCreatedWhenAFrameShowsAndAgainAfterARelease) {
    auto texture = engine::RenderTexture::New("Screen", 512, 512, 16);
    player->targetTexture = texture;
    player->Play();
    EXPECT_FALSE(texture->IsCreated());
    Step(2);
    EXPECT_TRUE(texture->IsCreated());
    texture->Release();
    player->Pause();
    // Resuming shows the current frame at once, which creates the released texture again without a
    // step.
    player->Play();
    EXPECT_TRUE(texture->IsCreated());
}

TEST_F(VideoPlayerTest, OnlyAudioTrackZeroIsRouted) {
    auto* speaker = Spawn("Speaker")->AddComponent<engine::AudioSource>();
    player->SetTargetAudioSource(0, speaker);
    player->SetTargetAudioSource(1, speaker);
    EXPECT_EQ(player->GetTargetAudioSource(0), speaker);
    EXPECT_EQ(player->GetTargetAudioSource(1), nullptr);
    EXPECT_TRUE(logs.Contains("only audio track 0 can be routed"));
}

TEST_F(VideoPlayerTest, WithoutAClipNothingHappensButAWarning) {
    player->clip = nullptr;
    player->Play();
    // With no clip there are no frames to seek to, so the position stays at 0.
    player->SetFrame(4);
    Step(3);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), 0);
    EXPECT_TRUE(logs.Contains("Play without a clip"));
}

TEST(VideoClipTest, FrameCountRoundsAndRefusesUnusableValues) {
    EXPECT_EQ(engine::VideoClip::Create("a", 30.0, 30.0)->frameCount(), 900);
    // A third has no exact binary form, so the product with 30 must be rounded; cutting it off
    // could lose a frame.
    EXPECT_EQ(engine::VideoClip::Create("b", 1.0 / 3.0, 30.0)->frameCount(), 10);
    // A negative length or a zero rate still yields a clip object, one with no frames, so the
    // result can be used without a null check.
    EXPECT_EQ(engine::VideoClip::Create("c", -5.0, 30.0)->frameCount(), 0);
    EXPECT_EQ(engine::VideoClip::Create("d", 5.0, 0.0)->frameCount(), 0);
}

}  // namespace
