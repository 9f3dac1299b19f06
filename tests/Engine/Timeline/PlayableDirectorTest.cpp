/*
 * Plays a director inside a stepped host scene and checks its clock, its play state and the camera
 * it moves. The fixture hangs a switched-off camera below a holder object, gives the director one
 * transform track of 4 s and leaves it idle, so each scene test decides when to call Play. Time
 * then moves only by stepping frames. The key lookup of a track is checked apart from the scene,
 * by calling Evaluate on a bare track.
 */
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/TimelineTypes.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

using engine::PlayableDirector;
using engine::Vector3;

class PlayableDirectorTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::InstallTimeline();
        NewScene();
        frameDelta = 0.1f;
        holder = Spawn("Intro");
        camera = Spawn("IntroCam", holder);
        camera->AddComponent<engine::Camera>();
        // Switched off here so that the later activeSelf check proves Play turned it on.
        camera->SetActive(false);
        director = holder->AddComponent<PlayableDirector>();
        director->duration = 4;
        engine::TransformTrack track;
        track.target = camera;
        track.keys = {{4, {0, 2.5f, 13}}, {0, {0, 2.5f, 9}}};  // out of order on purpose
        director->tracks.push_back(track);
        Step();
    }

    engine::GameObject* holder = nullptr;
    engine::GameObject* camera = nullptr;
    PlayableDirector* director = nullptr;
};

TEST_F(PlayableDirectorTest, PlayShowsItsCamerasAndRunsOnScaledTimeHoldingTheEnd) {
    EXPECT_FALSE(director->isPlaying());
    director->Play();
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_EQ(director->state(), PlayableDirector::PlayState::Playing);
    // Play applies the pose for time 0 at once, before a frame is stepped. The key for time 0 is
    // stored second, so taking the first stored key would give 13.
    EXPECT_FLOAT_EQ(camera->transform().position().z, 9);

    StepSeconds(1.0);
    EXPECT_NEAR(director->time(), 1.0, 1e-4);
    engine::Time::SetTimeScale(0);
    StepSeconds(1.0);
    EXPECT_NEAR(director->time(), 1.0, 1e-4) << "a paused game holds the sequence";
    engine::Time::SetTimeScale(0.5f);
    StepSeconds(2.0);
    // Two seconds at half scale add one: 1.0 + 2.0 * 0.5 = 2.0.
    EXPECT_NEAR(director->time(), 2.0, 1e-4);
    engine::Time::SetTimeScale(1);

    StepSeconds(5.0);
    // 2 + 5 would be 7, so the time is clamped to the duration of 4.
    EXPECT_DOUBLE_EQ(director->time(), 4.0);
    EXPECT_TRUE(director->isPlaying()) << "the last frame holds until Stop";
    EXPECT_FLOAT_EQ(camera->transform().position().z, 13);

    director->Stop();
    EXPECT_FALSE(director->isPlaying());
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    EXPECT_TRUE(camera->activeSelf()) << "the cameras are the holder's to switch off";
    StepSeconds(1.0);
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
}

struct TrackCase {
    const char* name;
    float time;
    float z;
};

class TransformTrackTest : public ::testing::TestWithParam<TrackCase> {};

TEST_P(TransformTrackTest, MovesLinearlyBetweenKeysAndHoldsOutside) {
    engine::TransformTrack track;
    // Evaluate has to order the keys by time and keep the given order of equal times. At time 3
    // the key with 10 ends the incoming segment, and the later one with 99 holds from there on.
    // Time 2 lies half way between 0 and 10, hence 5.
    track.keys = {{3, {0, 0, 10}}, {1, {0, 0, 0}}, {3, {0, 0, 99}}};
    Vector3 at;
    ASSERT_TRUE(track.Evaluate(GetParam().time, at));
    EXPECT_FLOAT_EQ(at.z, GetParam().z);
}

INSTANTIATE_TEST_SUITE_P(Keys, TransformTrackTest,
                         ::testing::Values(TrackCase{"before the first", 0, 0}, TrackCase{"on the first", 1, 0},
                                           TrackCase{"half way", 2, 5}, TrackCase{"on a doubled key", 3, 10},
                                           TrackCase{"after the last", 7, 99}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST(TransformTrackEmptyTest, WithoutKeysLeavesTheTargetAlone) {
    engine::TransformTrack track;
    Vector3 at{1, 2, 3};
    // The false result tells the caller that no position was written, so the old one stands.
    EXPECT_FALSE(track.Evaluate(1, at));
    EXPECT_FLOAT_EQ(at.x, 1);
}

TEST_F(PlayableDirectorTest, ABadLengthPlaysAsAnEmptySequence) {
    // A negative length acts like 0: the time stays at 0, and the state stays Playing because the
    // end is held until Stop.
    director->duration = -3;
    director->Play();
    StepSeconds(1.0);
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    EXPECT_TRUE(director->isPlaying());
}

}  // namespace
