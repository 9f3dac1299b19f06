/*
 * Shakes a camera that sits below a moved rig and measures how far it strays from its start pose.
 * The fixture stores that pose in world space, and the tests step frames, mostly through Record,
 * then check the size, direction or repeatability of the offsets. The shared rule is that a shake
 * adds a temporary offset to the position and takes it back when it completes or is killed. Tests
 * that run several shakes one after another depend on this, since they all measure from the same
 * start.
 */
#include "Engine/Tween/ShakeTween.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Random.h"
#include "Engine/Tween/Tweens.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using engine::ShakeRandomness;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

// A camera on a moved rig, so world and local positions differ.
class ShakeTweenTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rig = Spawn("Rig");
        rig->transform().SetPosition({10, 0, -4});
        camera = Spawn("Camera", rig);
        camera->transform().SetLocalPosition({0, 1.6f, 0});
        start = camera->transform().position();
    }

    // The camera's offset from its start after each of `frames` frames.
    std::vector<Vector3> Record(int frames) {
        std::vector<Vector3> offsets;
        for (int i = 0; i < frames; ++i) {
            // The step comes before the reading, so entry i holds the offset after frame i + 1.
            Step();
            offsets.push_back(camera->transform().position() - start);
        }
        return offsets;
    }
    static float Largest(const std::vector<Vector3>& offsets, std::size_t from, std::size_t to) {
        float m = 0;
        // The range is half open and cut off at the end of the list; an empty range gives 0.
        for (std::size_t i = from; i < to && i < offsets.size(); ++i) m = std::max(m, offsets[i].Magnitude());
        return m;
    }

    engine::GameObject* rig = nullptr;
    engine::GameObject* camera = nullptr;
    Vector3 start;
};

TEST_F(ShakeTweenTest, StaysWithinItsStrengthAndEndsBackAtTheStartPose) {
    int completed = 0;
    auto shake = Tweens::ShakePosition(camera->transform(), 1.0f, 0.3f, 10, 90, false);
    shake->SetEase(engine::Ease::Linear).OnComplete([&] { ++completed; });
    // The one-second shake ends on frame 60, so 59 frames record it up to the last frame before
    // completion.
    std::vector<Vector3> offsets = Record(59);
    EXPECT_LE(Largest(offsets, 0, offsets.size()), 0.3f + 1e-5f);
    EXPECT_GT(Largest(offsets, 0, offsets.size()), 0.2f) << "it does move";
    EXPECT_EQ(completed, 0);
    Step();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(shake->IsActive());
    // Exact equality: the start pose is restored without leftover rounding from the added offsets.
    EXPECT_EQ(camera->transform().position(), start);
    EXPECT_EQ(camera->transform().localPosition(), Vector3(0, 1.6f, 0));
}

TEST_F(ShakeTweenTest, KillPutsTheStartPoseBackInWorldAndLocalMode) {
    // The four combinations share one camera, so each kill must restore the pose before the next
    // shake starts from it.
    for (bool local : {false, true}) {
        for (bool complete : {false, true}) {
            auto shake = Tweens::ShakePosition(camera->transform(), 2.0f, 0.5f, 10, 90, false, ShakeRandomness::Full, local);
            shake->SetLoops(Tween::Endless);
            Step(17);
            // Without a clear offset at the moment of the kill, the check for the return would
            // pass even if Kill restored nothing.
            ASSERT_GT((camera->transform().position() - start).Magnitude(), 1e-4f) << local;
            shake->Kill(complete);
            EXPECT_EQ(camera->transform().position(), start) << "local " << local << " complete " << complete;
            Step(5);
            EXPECT_EQ(camera->transform().position(), start) << "a killed shake moves nothing";
        }
    }
}

TEST_F(ShakeTweenTest, FadeOutShrinksTheStepsTowardTheEnd) {
    Tweens::ShakePosition(camera->transform(), 2.0f, 1.0f, 10, 90, true)->SetEase(engine::Ease::Linear);
    // 120 frames use up the whole 2 s, so the fading shake has ended before the steady one starts
    // on the same camera.
    const auto faded = Record(120);
    EXPECT_GT(Largest(faded, 0, 30), 0.7f);
    // From frame 90 on, at most a quarter of the 2 s is left, which limits the offset to 1.0 *
    // 0.25. The bound of 0.26 leaves a little slack.
    EXPECT_LT(Largest(faded, 90, 120), 0.26f) << "the last quarter reaches at most a quarter of the strength";

    Tweens::ShakePosition(camera->transform(), 2.0f, 1.0f, 10, 90, false)->SetEase(engine::Ease::Linear);
    auto steady = Record(120);
    // The range stops before index 119, the final frame, where the camera is already back at its
    // start.
    EXPECT_GT(Largest(steady, 90, 119), 0.9f) << "without fade-out the end shakes as hard";
}

TEST_F(ShakeTweenTest, AnEndlessShakeGoesOnPastItsDurationDrawingEachCycleAnew) {
    // With frames of 0.05 s a one-second cycle takes 20 frames, so cycle n fills the indices n *
    // 20 to n * 20 + 19.
    frameDelta = 0.05f;
    auto shake = Tweens::ShakePosition(camera->transform(), 1.0f, 0.3f, 10, 90, false);
    shake->SetEase(engine::Ease::Linear).SetLoops(Tween::Endless);
    std::vector<Vector3> offsets = Record(80);  // four cycles
    EXPECT_TRUE(shake->IsActive());
    EXPECT_FALSE(shake->IsComplete());
    for (std::size_t cycle = 0; cycle < 4; ++cycle) {
        EXPECT_GT(Largest(offsets, cycle * 20, cycle * 20 + 19), 0.2f) << "cycle " << cycle;
        EXPECT_LT(offsets[cycle * 20 + 19].Magnitude(), 1e-4f) << "each cycle ends at the same start pose";
    }
    // Indices 4 and 24 are the same moment of the first and second cycle; equal offsets would mean
    // a replayed path.
    EXPECT_GT((offsets[4] - offsets[24]).Magnitude(), 1e-3f) << "a new path each cycle";
    EXPECT_LE(Largest(offsets, 0, offsets.size()), 0.3f + 1e-5f);
}

TEST_F(ShakeTweenTest, TimeScaleZeroHoldsItWhereItIs) {
    auto shake = Tweens::ShakePosition(camera->transform(), 1.0f, 0.3f, 10, 90, false);
    Step(10);
    const Vector3 held = camera->transform().position();
    engine::Time::SetTimeScale(0);
    Step(120);
    EXPECT_EQ(camera->transform().position(), held);
    EXPECT_TRUE(shake->IsActive());
    engine::Time::SetTimeScale(1);
    // 10 + 50 frames at normal scale make up the full second. The 120 frames at scale zero count
    // for nothing.
    Step(50);
    EXPECT_TRUE(shake->IsComplete());
    EXPECT_EQ(camera->transform().position(), start);
}

TEST_F(ShakeTweenTest, TheSameSeedShakesTheSamePath) {
    auto play = [this](std::uint64_t seed) {
        // The generator is shared by the whole program, so it is seeded right before the shake
        // that draws from it. Recording 30 frames covers the full 0.5 s, which brings the camera
        // back to the same start for the next run.
        engine::GlobalRandom().Seed(seed);
        Tweens::ShakePosition(camera->transform(), 0.5f, 0.3f, 10, 90, false);
        return Record(30);
    };
    const auto first = play(7);
    const auto again = play(7);
    const auto other = play(8);
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], again[i]) << i;
    EXPECT_GT((first[10] - other[10]).Magnitude(), 1e-4f) << "another seed, another path";
}

TEST_F(ShakeTweenTest, ADestroyedObjectEndsTheShakeWithoutTouchingIt) {
    int killed = 0;
    auto shake = Tweens::ShakePosition(camera->transform(), 5.0f, 0.3f, 10, 90, false);
    shake->SetLoops(Tween::Endless).OnKill([&] { ++killed; });
    Step(5);
    // The camera is a child of the rig and goes with it, so from here on the test uses the shake
    // handle alone.
    engine::Destroy(rig);
    Step(3);
    EXPECT_FALSE(shake->IsActive());
    shake->Kill(true);  // the transform is gone: nothing may reach it
    // Neither the loss of the target nor the later Kill(true) runs the kill callback.
    EXPECT_EQ(killed, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(ShakeTweenTest, AnotherWritersMoveIsKeptAndTheOffsetAloneIsTakenBack) {
    auto shake = Tweens::ShakePosition(camera->transform(), 1.0f, 0.3f, 10, 90, false);
    Step(20);
    // This moves the camera through its parent while the shake is running. A shake that wrote
    // start plus offset would pull the camera back; it has to work from the current position.
    rig->transform().SetPosition(rig->transform().position() + Vector3(2, 0, 0));  // the player walks on
    Step(5);
    EXPECT_LT((camera->transform().position() - (start + Vector3(2, 0, 0))).Magnitude(), 0.3f + 1e-5f);
    shake->Kill();
    EXPECT_EQ(camera->transform().position(), start + Vector3(2, 0, 0));
}

// How far apart the offsets spread: along one line, in one plane, or in space.
struct SpreadCase {
    const char* name;
    ShakeRandomness mode;
    float randomness;
    int dimensions;
};

// WithParamInterface adds the parameter without a second test base class, which TestWithParam
// would bring in beside the fixture.
class ShakeSpreadTest : public ShakeTweenTest, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(ShakeSpreadTest, RandomnessTurnsTheStepsAwayFromStraightBack) {
    const SpreadCase& c = GetParam();
    Tweens::ShakePosition(camera->transform(), 1.0f, 0.5f, 10, c.randomness, false, c.mode)->SetEase(engine::Ease::Linear);
    std::vector<Vector3> offsets = Record(59);
    // The first clear step gives the line; the first step off that line gives the plane.
    Vector3 line, normal;
    // Offsets up to 0.1 are skipped because rounding weighs more in the direction of a short
    // vector. A zero vector marks the line or the normal as not found yet.
    for (const Vector3& o : offsets)
        if (o.Magnitude() > 0.1f) {
            if (line == Vector3{}) line = o.Normalized();
            else if (normal == Vector3{} && engine::Cross(line, o.Normalized()).Magnitude() > 0.1f)
                normal = engine::Cross(line, o).Normalized();
        }
    // Both measures are distances, since line and normal have unit length: the cross product gives
    // the distance from the line, the dot product that from the plane. If no normal was found,
    // offPlane stays 0.
    float offLine = 0, offPlane = 0;
    for (const Vector3& o : offsets) {
        offLine = std::max(offLine, engine::Cross(line, o).Magnitude());
        if (!(normal == Vector3{})) offPlane = std::max(offPlane, std::fabs(engine::Dot(normal, o)));
    }
    // Each check works both ways. A case with 2 dimensions must leave the line by more than 0.001
    // and must also stay within 0.001 of the plane.
    EXPECT_EQ(offLine > 1e-3f, c.dimensions > 1) << offLine;
    EXPECT_EQ(offPlane > 1e-3f, c.dimensions > 2) << offPlane;
}

// Randomness 0 keeps the shake on one line even in Full mode. At the same 90, the mode decides
// between a plane and space.
INSTANTIATE_TEST_SUITE_P(Modes, ShakeSpreadTest,
                         ::testing::Values(SpreadCase{"full_no_randomness", ShakeRandomness::Full, 0, 1},
                                           SpreadCase{"harmonic", ShakeRandomness::Harmonic, 90, 2},
                                           SpreadCase{"full", ShakeRandomness::Full, 90, 3}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

}  // namespace
