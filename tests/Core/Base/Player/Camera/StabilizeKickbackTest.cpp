/*
 * Checks recoil on two pivots, one for the base and one for the weapon, each read as a local
 * rotation. A kick comes either from a pivot, which tips by the negated offset, or from the
 * controller, which turns both pivots toward the offset itself. A small watcher component waits on
 * a kick's routine, so the tests can tell that it has ended and not merely reached its angle. The
 * last tests feed in values that are not numbers, a negative time and a missing pivot, and expect
 * finite rotations or a single message.
 */
#include "Core/Base/Player/Camera/StabilizeKickback.h"

#include "Core/Base/Player/Controller/PlayerController.h"
#include "tests/Core/Base/Player/PlayerFixture.h"

#include "Engine/Core/Time.h"
#include "Engine/Math/Quaternion.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

using engine::Quaternion;
using engine::Vector3;

// Compares false with every number, so a plain range check can let it pass.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// Sets `done` when the watched routine has ended.
class RoutineWatch : public engine::Component {
public:
    bool done = false;
    // The wait runs as a routine of this component, separate from the pivot or controller that
    // runs the kick.
    void Watch(engine::RoutineHandle handle) { StartRoutine(Wait(handle)); }

private:
    engine::Routine Wait(engine::RoutineHandle handle) {
        co_await engine::WaitForRoutine(handle);
        done = true;
    }
};

class KickbackTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Step(2);
        // The watcher lives on an object of its own, apart from the player it observes.
        watch = Spawn("Watch")->AddComponent<RoutineWatch>();
    }
    Quaternion Base() const { return baseKick->transform().localRotation(); }
    Quaternion Weapon() const { return weaponKick->transform().localRotation(); }
    RoutineWatch* watch = nullptr;
};

// The arguments are the offset, the time to reach it and the speed of easing back. An offset of 5
// ends at a pitch of -5, and the weapon pivot must stay where it was.
TEST_F(KickbackTest, APivotKickTipsByTheNegatedOffset) {
    baseKick->ApplyKickback({5, 0, 0}, 0, 0);  // no ease-back, to read the kick itself
    Step();
    EXPECT_LT(AngleBetween(Base(), Quaternion::Euler(-5, 0, 0)), 0.01f);
    EXPECT_LT(AngleBetween(Weapon(), Quaternion::Identity()), 0.01f) << "only its own pivot";
}

TEST_F(KickbackTest, TheControllerKickTipsBothPivotsTowardTheOffset) {
    // Turned away first, to show that the kick sets an absolute target: the weapon ends at a pitch
    // of 7 with nothing left of the 10 degrees of yaw.
    weaponKick->transform().SetLocalRotation(Quaternion::Euler(0, 10, 0));
    controller->StartRoutine(controller->ApplyKickback({7, 0, 0}, 0));
    // Read without a frame in between, since a kick of zero time is applied as the routine starts.
    EXPECT_LT(AngleBetween(Base(), Quaternion::Euler(7, 0, 0)), 0.01f);
    EXPECT_LT(AngleBetween(Weapon(), Quaternion::Euler(7, 0, 0)), 0.01f) << "both aim at the base pivot's target";
}

// At 1/60 s a frame the 0.1 s kick takes 6 frames. Three frames land partway to 10 degrees, and
// eight are two past the end.
TEST_F(KickbackTest, AKickOverTimeReachesItsTargetThenEasesBackToRest) {
    baseKick->ApplyKickback({10, 0, 0}, 0.1f, 0);
    Step(3);
    const float part = AngleBetween(Base(), Quaternion::Identity());
    EXPECT_GT(part, 1);
    EXPECT_LT(part, 9.9f) << "on the way";
    Step(5);
    EXPECT_LT(AngleBetween(Base(), Quaternion::Euler(-10, 0, 0)), 0.01f);

    baseKick->ApplyKickback({0, 0, 0}, 0, 2);  // the ease-back at speed 2
    StepSeconds(5);
    EXPECT_LT(AngleBetween(Base(), Quaternion::Identity()), 0.01f);
    StepSeconds(1);
    EXPECT_TRUE(ExactlyEqual(Base(), Quaternion::Identity()) || AngleBetween(Base(), Quaternion::Identity()) < 1e-3f);
}

// Chooses who kicks and whether time runs. A scale of 0 covers firing while the game is paused.
struct InstantCase {
    const char* name;
    bool controllerKick;
    float timeScale;
};

class KickbackInstantTest : public KickbackTest, public ::testing::WithParamInterface<InstantCase> {};

TEST_P(KickbackInstantTest, TimeZeroSnapsAndEndsOnTheNextStep) {
    const InstantCase& c = GetParam();
    engine::Time::SetTimeScale(c.timeScale);
    Step();  // the frame time now follows the scale
    ASSERT_EQ(engine::Time::deltaTime(), c.timeScale == 0 ? 0.0f : frameDelta);
    engine::RoutineHandle handle = c.controllerKick
                                       ? controller->StartRoutine(controller->ApplyKickback({7, 0, 0}, 0))
                                       : baseKick->StartRoutine(baseKick->StartKickback({7, 0, 0}, 0));
    watch->Watch(handle);
    // The same offset of 7 gives +7 through the controller and -7 through the pivot.
    EXPECT_LT(AngleBetween(Base(), Quaternion::Euler(c.controllerKick ? 7.0f : -7.0f, 0, 0)), 0.01f);
    // Two frames let the kick's routine end and the watcher resume after it. Neither may wait on
    // scaled time, or the paused cases would never finish.
    Step(2);
    EXPECT_TRUE(watch->done);
    EXPECT_TRUE(Finite(Base()));
    EXPECT_TRUE(Finite(Weapon()));
    engine::Time::SetTimeScale(1);
}

// The names reach gtest unchanged, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Snaps, KickbackInstantTest,
                         ::testing::Values(InstantCase{"Pivot", false, 1}, InstantCase{"PivotPaused", false, 0},
                                           InstantCase{"Controller", true, 1}, InstantCase{"ControllerPaused", true, 0}),
                         [](const ::testing::TestParamInfo<InstantCase>& info) { return std::string(info.param.name); });

// Covers a bad offset on each route, then a bad time and ease-back speed, then a negative time,
// which is finite but still must not upset the rotation. All of them overlap on the same pivots.
TEST_F(KickbackTest, NothingThatIsNotANumberReachesATransform) {
    baseKick->ApplyKickback({NaN, 0, 0}, 0.1f, 2);
    controller->StartRoutine(controller->ApplyKickback({0, NaN, 0}, 0.1f));
    weaponKick->ApplyKickback({3, 0, 0}, NaN, NaN);
    controller->StartRoutine(controller->ApplyKickback({3, 0, 0}, -1));
    Step(10);
    EXPECT_TRUE(Finite(Base()));
    EXPECT_TRUE(Finite(Weapon()));
    EXPECT_GE(logs.Count("not finite"), 2) << logs.Dump();
}

// Two kicks are sent and one message is expected, so rapid fire with a missing pivot does not
// flood the log.
TEST_F(KickbackTest, WithoutPivotsTheControllerKickIsReportedOnce) {
    controller->baseKickback = nullptr;
    controller->StartRoutine(controller->ApplyKickback({7, 0, 0}, 0.1f));
    controller->StartRoutine(controller->ApplyKickback({7, 0, 0}, 0.1f));
    Step();
    EXPECT_EQ(logs.Count("baseKickback"), 1) << logs.Dump();
}

}  // namespace
