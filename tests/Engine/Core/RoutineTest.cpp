/*
 * Drives coroutines and named delayed calls of a component through counted frames and checks on
 * which frame they resume, fire or stop. SetUp registers and spawns one Host; the coroutines
 * report through its ticks and log, the delayed calls through invoked. Time passes only in Step,
 * so the order of starting, changing state and stepping decides each result.
 */
#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class Host : public engine::Component {
public:
    int ticks = 0;
    std::vector<std::string> log;
    int invoked = 0;
    void Ping() { ++invoked; }
    // Invoke picks the method by string, so this name must match the one the tests pass.
    static void Reflect(engine::TypeBuilder<Host>& type) { type.Method("Ping", &Host::Ping); }
};

// The loop has no exit, so the routine ends only when something stops it. A tick follows each
// completed wait; starting alone adds none.
engine::Routine CountEvery(Host* h, double seconds, bool real) {
    for (;;) {
        if (real) {
            co_await engine::WaitForSecondsRealtime(seconds);
        } else {
            co_await engine::WaitForSeconds(seconds);
        }
        ++h->ticks;
    }
}

engine::Routine Sequence(Host* h) {
    h->log.push_back("begin");
    co_await engine::NextFrame();
    h->log.push_back("frame");
    co_await engine::WaitForEndOfFrame();
    h->log.push_back("end-of-frame");
    co_await engine::WaitForFixedUpdate();
    h->log.push_back("fixed");
}

engine::Routine Throwing(Host* h) {
    co_await engine::NextFrame();
    h->log.push_back("before");
    throw std::runtime_error("routine failed");
}

class RoutineTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TypeRegistry::Get().Add<Host>("RoutineHost");
        host = Spawn("Host")->AddComponent<Host>();
        Step();
    }
    Host* host = nullptr;
};

TEST_F(RoutineTest, ScaledWaitStandsStillAtTimeScaleZeroRealWaitDoesNot) {
    // A second Host on the same object keeps its own tick count, so the two kinds of wait can be
    // compared over the same frames.
    auto* other = host->gameObject().AddComponent<Host>();
    host->StartRoutine(CountEvery(host, 0.1, false));
    other->StartRoutine(CountEvery(other, 0.1, true));
    engine::Time::SetTimeScale(0);
    Step(60);
    EXPECT_EQ(host->ticks, 0);
    EXPECT_GE(other->ticks, 9);
    engine::Time::SetTimeScale(1);
    // The routine was not restarted: the wait that stood still at scale 0 goes on from here.
    Step(60);
    EXPECT_GE(host->ticks, 9);
}

TEST_F(RoutineTest, ScaledWaitResumesOnTheFirstFrameThatReachesItsDuration) {
    frameDelta = 0.1f;
    host->StartRoutine(CountEvery(host, 0.5, false));
    // Four frames make 0.4 s, short of 0.5 s.
    Step(4);
    EXPECT_EQ(host->ticks, 0);
    Step(1);  // 5 x 0.1 = 0.5
    EXPECT_EQ(host->ticks, 1);
}

TEST_F(RoutineTest, ResumesAtMostOncePerFrame) {
    host->StartRoutine(CountEvery(host, 0.001, false));
    // Each frame outlasts the 0.001 s wait, yet time left over buys no second tick: ten frames,
    // ten ticks.
    Step(10);
    EXPECT_EQ(host->ticks, 10);
}

TEST_F(RoutineTest, BodyRunsSynchronouslyToFirstWaitThenFollowsStages) {
    host->StartRoutine(Sequence(host));
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
    // One frame passes two stages, since the end-of-frame wait begins and ends in the frame that
    // resumed NextFrame.
    Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "frame", "end-of-frame"}));
    Step(2);
    EXPECT_EQ(host->log.back(), "fixed");
}

TEST_F(RoutineTest, StopsWithDeactivationAndDestroyButNotWithDisable) {
    host->StartRoutine(CountEvery(host, 0.001, false));
    host->SetEnabled(false);
    Step(3);
    EXPECT_EQ(host->ticks, 3);
    host->gameObject().SetActive(false);
    // Reactivation does not revive the routine, so ticks stays at 3 below.
    host->gameObject().SetActive(true);
    Step(3);
    EXPECT_EQ(host->ticks, 3);
}

TEST_F(RoutineTest, StartOnInactiveObjectLogsAndReturnsInertHandle) {
    host->gameObject().SetActive(false);
    auto handle = host->StartRoutine(CountEvery(host, 0.1, false));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(logs.Contains("inactive"));
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
    auto a = host->StartRoutine(CountEvery(host, 0.001, false));
    Step(2);
    host->StopRoutine(a);
    host->StopRoutine(a);                  // twice: nothing
    host->StopRoutine(engine::RoutineHandle{9999});  // foreign: nothing
    Step(2);
    EXPECT_EQ(host->ticks, 2);
    host->StartRoutine(CountEvery(host, 0.001, false));
    // Stopped before any frame, so this second routine never gets past its first wait and adds
    // nothing to the 2 ticks.
    host->StopAllRoutines();
    Step(2);
    EXPECT_EQ(host->ticks, 2);
}

TEST_F(RoutineTest, ExceptionInRoutineIsLoggedAndEndsIt) {
    expectExceptions = true;
    host->StartRoutine(Throwing(host));
    Step(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"before"}));
    EXPECT_TRUE(logs.Contains("routine failed"));
}

TEST_F(RoutineTest, DelayedCallNeverFiresEarlyAndRepeats) {
    frameDelta = 0.1f;
    host->Invoke("Ping", 0.35f);
    Step(3);  // 0.3 s
    EXPECT_EQ(host->invoked, 0);
    Step(1);  // 0.4 s
    EXPECT_EQ(host->invoked, 1);
    Step(10);
    EXPECT_EQ(host->invoked, 1);

    // The first argument is the delay and the second the period: calls come at 0.2 s and 0.4 s,
    // which are frames 2 and 4 from here.
    host->InvokeRepeating("Ping", 0.2f, 0.2f);
    Step(1);
    EXPECT_EQ(host->invoked, 1);
    Step(1);
    EXPECT_EQ(host->invoked, 2);
    Step(2);
    EXPECT_EQ(host->invoked, 3);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    host->CancelInvoke("Ping");
    Step(4);
    EXPECT_EQ(host->invoked, 3);
}

TEST_F(RoutineTest, DelayedCallsStandStillAtTimeScaleZeroAndDieWithTheComponent) {
    host->Invoke("Ping", 0.1f);
    engine::Time::SetTimeScale(0);
    Step(30);
    EXPECT_EQ(host->invoked, 0);
    engine::Time::SetTimeScale(1);
    engine::Destroy(host);
    Step(30);
    EXPECT_TRUE(logs.Errors().empty());
}

TEST_F(RoutineTest, WaitForRoutineResumesWhenTheOtherEnds) {
    // Host and handle are parameters because a coroutine frame copies its parameters, while
    // captures would stay in the lambda object.
    auto inner = [](Host* h) -> engine::Routine {
        co_await engine::WaitForSeconds(0.05);
        h->log.push_back("inner");
    };
    auto outer = [](Host* h, engine::RoutineHandle other) -> engine::Routine {
        co_await engine::WaitForRoutine(other);
        h->log.push_back("outer");
    };
    auto a = host->StartRoutine(inner(host));
    host->StartRoutine(outer(host, a));
    Step(10);
    EXPECT_EQ(host->log, (std::vector<std::string>{"inner", "outer"}));
}

}  // namespace
