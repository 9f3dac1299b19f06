/*
 * Checks emission, particle lifetime and the playing, emitting and stopped states of the particle
 * system. Tests run in frames of a quarter second, so the expected counts follow from rate * 0.25
 * per frame and lifetime / 0.25 frames of life. System hands out a stopped, empty system with
 * known settings, while the template test builds a parent and child from JSON to check how calls
 * spread to children. A table of short call strings covers the transitions between states.
 */
#include "Engine/Core/Assets.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Core/Time.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Rendering/RenderingTypes.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace {

using Stop = engine::ParticleSystem::StopBehavior;

class ParticleSystemTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterRenderingTypes();
        // 0.25 is exact in binary, so sums of frame times hit whole seconds and particles die in a
        // predictable frame.
        frameDelta = 0.25f;
    }
    // Returns a system that is stopped and empty, so a test has to call Play itself and can still
    // change settings before that.
    engine::ParticleSystem* System(float rate, float lifetime, bool loop = true, float duration = 5) {
        auto* p = Spawn("Foam")->AddComponent<engine::ParticleSystem>();
        p->Stop(false, Stop::StopEmittingAndClear);  // played on awake with the defaults
        p->rateOverTime = rate;
        p->startLifetime = lifetime;
        p->loop = loop;
        p->duration = duration;
        return p;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateOnScaledFrameTimeAndParticlesDieAtTheirLifetime) {
    auto* p = System(8, 1);
    EXPECT_TRUE(p->isStopped());
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_TRUE(p->isEmitting());
    // Two particles a frame for four frames give 8.
    Step(4);
    EXPECT_EQ(p->emittedCount(), 8);
    EXPECT_EQ(p->particleCount(), 8);
    // Four more are emitted while the four from the first two frames reach the age of 1 s, so the
    // total grows to 12 and the number alive stays at 8.
    Step(2);
    EXPECT_EQ(p->emittedCount(), 12);
    EXPECT_EQ(p->particleCount(), 8) << "the first two frames' particles have lived their second";

    engine::Time::SetTimeScale(0);
    Step(4);
    EXPECT_EQ(p->emittedCount(), 12);
    // Set back to 1, or the slow system below would not advance either.
    engine::Time::SetTimeScale(1);

    // Fractions carry over from frame to frame.
    auto* slow = System(3, 10);
    slow->Play();
    // Each frame adds 0.75 of a particle, so the running sum is 0.75, 1.5, 2.25 and 3. Rounding
    // each frame down without carrying the rest would emit nothing at all.
    Step(4);
    EXPECT_EQ(slow->emittedCount(), 3);
}

TEST_F(ParticleSystemTest, StopEmittingLetsParticlesLiveOutWhileStopAndClearEndsAtOnce) {
    auto* p = System(4, 1);
    p->Play();
    Step(2);
    p->Stop(true, Stop::StopEmitting);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying()) << "particles are still alive";
    // One particle came from each of the first two frames and lives four frames. Three frames
    // after the stop the first is dead and the second has one frame left.
    Step(3);
    EXPECT_EQ(p->emittedCount(), 2);
    EXPECT_EQ(p->particleCount(), 1);
    EXPECT_TRUE(p->isPlaying());
    Step();
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->isStopped());

    // Playing again after stop-emitting keeps the particles alive and emits again.
    p->Play();
    Step(2);
    p->Stop(true, Stop::StopEmitting);
    p->Play();
    EXPECT_TRUE(p->isEmitting());
    // Two particles kept from before the stop and one new one make 3, since the oldest is just two
    // frames old.
    Step();
    EXPECT_EQ(p->particleCount(), 3);

    p->Stop(true, Stop::StopEmittingAndClear);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isEmitting());
}

TEST_F(ParticleSystemTest, ASystemThatDoesNotLoopEmitsForItsDurationOnly) {
    auto* once = System(4, 0.5f, false, 1);
    once->Play();
    Step(3);
    EXPECT_TRUE(once->isEmitting());
    // The fourth frame completes the duration of 1 s and still emits its own particle, which gives
    // 4 in total.
    Step();
    EXPECT_FALSE(once->isEmitting()) << "the frame that reaches the duration ends emission";
    EXPECT_EQ(once->emittedCount(), 4);
    // Particles live two frames here. The one from the fourth frame survives this step and dies in
    // the next, which is when the system stops.
    Step();
    EXPECT_TRUE(once->isPlaying());
    Step();
    EXPECT_TRUE(once->isStopped()) << "stopped when the last particle dies";
    Step(4);
    EXPECT_EQ(once->emittedCount(), 4);

    auto* looping = System(4, 0.5f, true, 1);
    looping->Play();
    // 13 frames are 3.25 s, or three full cycles and 0.25 s. One particle a frame gives 13, so
    // nothing is lost or doubled where a cycle wraps.
    Step(13);
    EXPECT_TRUE(looping->isEmitting());
    EXPECT_EQ(looping->emittedCount(), 13);
    EXPECT_FLOAT_EQ(looping->time(), 0.25f) << "time runs within the cycle";
}

TEST_F(ParticleSystemTest, EmissionIsBoundedByMaxParticlesAndCanBeSwitchedOff) {
    auto* p = System(1000, 10);
    p->maxParticles = 10;
    p->Play();
    // The rate alone would give 250 particles a frame, and with a lifetime of 10 s none dies
    // during the test, so the limit is what holds the number at 10.
    Step(3);
    EXPECT_EQ(p->particleCount(), 10);

    auto* off = System(8, 1);
    off->emissionEnabled = false;
    off->Play();
    Step(2);
    // A system with emission switched off still plays, so isPlaying does not imply that particles
    // will appear.
    EXPECT_TRUE(off->isPlaying());
    EXPECT_EQ(off->particleCount(), 0);

    // Settings from code that are not numbers emit nothing rather than poisoning the counts.
    auto* bad = System(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity());
    bad->Play();
    Step(2);
    EXPECT_EQ(bad->emittedCount(), 0);
}

TEST_F(ParticleSystemTest, TemplatesFromDataPlayAndStopWithOrWithoutChildren) {
    // Templates are looked up under this root, by a path without the .json ending.
    engine::Assets::SetRoot(tempRoot);
    std::filesystem::create_directories(tempRoot / "Templates");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(tempRoot / "Templates" / "Foam.json") << R"({"id": 1, "name": "Foam",
        "components": [{"type": "ParticleSystem", "fields": {"rateOverTime": 4, "startLifetime": 2, "playOnAwake": false}}],
        "children": [{"id": 2, "name": "Splash",
            "components": [{"type": "ParticleSystem", "fields": {"rateOverTime": 8, "loop": false, "duration": 0.5}}]}]})";
    NewScene();
    auto* first = engine::SceneLoader::InstantiateTemplate("Templates/Foam");
    auto* second = engine::SceneLoader::InstantiateTemplate("Templates/Foam");
    ASSERT_NE(first, nullptr) << logs.Dump();
    ASSERT_NE(second, nullptr);
    auto* foam = first->GetComponent<engine::ParticleSystem>();
    auto* splash = first->GetChild(0)->GetComponent<engine::ParticleSystem>();
    EXPECT_FALSE(foam->isPlaying());
    EXPECT_TRUE(splash->isPlaying()) << "plays on awake by default";
    // Two frames cover the child's duration of 0.5 s, and at 2 particles a frame it emits 4 and
    // ends.
    Step(2);
    EXPECT_EQ(splash->emittedCount(), 4);
    EXPECT_FALSE(splash->isEmitting());

    // Play includes children unless told otherwise, and it restarts the child although its
    // duration had run out.
    foam->Play();
    EXPECT_TRUE(splash->isEmitting()) << "children play too";
    EXPECT_FALSE(second->GetComponent<engine::ParticleSystem>()->isPlaying()) << "copies are separate";
    foam->Stop(false, Stop::StopEmittingAndClear);
    EXPECT_FALSE(foam->isPlaying());
    EXPECT_TRUE(splash->isEmitting()) << "without children";
    foam->Play(false);
    // The parent was started without its child, yet this stop reaches the child too. It stays
    // playing because its particles are still alive.
    foam->Stop(true, Stop::StopEmitting);
    EXPECT_FALSE(splash->isEmitting());
    EXPECT_TRUE(splash->isPlaying());
}

// Calls on a system of 4 particles a second living 1 s, in frames of 0.25 s: one particle a frame.
// p Play, s a frame, e stop emitting, c stop and clear, x clear.
struct StateCase {
    const char* name;
    const char* calls;
    bool playing;
    bool emitting;
    int particles;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class ParticleStateTest : public ParticleSystemTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ParticleStateTest, PlayingAndEmittingAgreeWithTheParticlesLeft) {
    const StateCase& c = GetParam();
    auto* p = System(4, 1);
    // The letters run from left to right as a small script, and the state is checked once, after
    // the last call.
    for (const char* call = c.calls; *call; ++call) {
        switch (*call) {
            case 'p': p->Play(); break;
            case 's': Step(); break;
            case 'e': p->Stop(true, Stop::StopEmitting); break;
            case 'c': p->Stop(true, Stop::StopEmittingAndClear); break;
            case 'x': p->Clear(); break;
            // FAIL leaves the test at once, so a mistyped letter cannot pass as a call that did
            // nothing.
            default: FAIL() << "unknown call " << *call;
        }
    }
    EXPECT_EQ(p->isPlaying(), c.playing);
    EXPECT_EQ(p->isStopped(), !c.playing);
    EXPECT_EQ(p->isEmitting(), c.emitting);
    EXPECT_EQ(p->particleCount(), c.particles);
}

// In "pssesss" two particles are emitted, and three frames after the stop the first has died,
// which leaves 1. A fourth frame ends the second one and stops the system. In "psseps" the two old
// particles are joined by one new one, which gives 3. The names become part of the test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Calls, ParticleStateTest,
    ::testing::Values(StateCase{"NeverPlayed", "", false, false, 0},
                      StateCase{"StopWithoutPlaying", "e", false, false, 0},
                      StateCase{"Playing", "pss", true, true, 2},
                      StateCase{"StopEmittingKeepsTheParticlesPlaying", "psse", true, false, 2},
                      StateCase{"StopEmittingPlaysWhileOneIsLeft", "pssesss", true, false, 1},
                      StateCase{"StopEmittingEndsWithTheLastParticle", "pssessss", false, false, 0},
                      StateCase{"StopEmittingWithNothingAliveStopsAtOnce", "pe", false, false, 0},
                      StateCase{"StopAndClearEndsAtOnce", "pssc", false, false, 0},
                      StateCase{"ClearWhileEmittingKeepsPlaying", "pssx", true, true, 0},
                      StateCase{"ClearAfterStopEmittingStopsAtOnce", "pssex", false, false, 0},
                      StateCase{"PlayAfterStopEmittingEmitsBesideTheOldOnes", "psseps", true, true, 3}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

}  // namespace
