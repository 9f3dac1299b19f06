/*
 * Drives coroutine tasks by hand to test waits, errors, cancellation, combinators and worker jobs.
 * A task runs when called, up to its first unfinished wait; the tests then call Tick on the one
 * shared scheduler to resume it, so results depend on tick counts and not on real time. The small
 * coroutines report through pointers to locals of the test, which therefore have to outlive the
 * frames. Waits left in the scheduler would reach into the next test, so the fixture resets it at
 * teardown.
 */
#include "Engine/Tasks/Task.h"

#include "Engine/Core/Dispatch.h"
#include "Engine/Core/Log.h"
#include "Engine/Tasks/CancellationTokenSource.h"
#include "Engine/Tasks/FrameWait.h"
#include "Engine/Tasks/OperationCanceled.h"
#include "Engine/Tasks/RunOnWorker.h"
#include "Engine/Tasks/TaskCombinators.h"
#include "Engine/Tasks/TaskScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::CancellationToken;
using engine::CancellationTokenSource;
using engine::Task;
using engine::TaskScheduler;

// Resets the scheduler around each test and captures log lines.
class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogEcho(false);
        // The callback holds this, so it must be removed before the fixture is destroyed; the
        // token is what teardown needs for that.
        token_ = engine::AddLogListener([this](const engine::LogMessage& m) { logs_.push_back(m); });
    }
    void TearDown() override {
        // Comes before the listener is removed, so anything logged while leftover tasks are ended
        // still lands in logs_.
        TaskScheduler::Instance().Reset();
        engine::RemoveLogListener(token_);
        engine::SetLogEcho(true);
    }
    // The two clocks are passed separately, so a test can stop scaled time at 0 while real time
    // goes on.
    static void Tick(float scaled, float unscaled) { TaskScheduler::Instance().Tick(scaled, unscaled); }
    // One frame at 60 per second, with both clocks moving alike.
    static void Tick(float delta = 1.0f / 60.0f) { Tick(delta, delta); }
    int Count(engine::LogLevel level) const {
        int n = 0;
        for (const auto& m : logs_) n += m.level == level ? 1 : 0;
        return n;
    }

    std::vector<engine::LogMessage> logs_;
    int token_ = 0;
};

// Sets a flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
    // Must point to something that outlives the frame, since the destructor writes through it.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// Counts completions instead of setting a flag, so resuming twice would show as 2.
Task<void> WaitScaled(double seconds, int* done) {
    co_await engine::Delay(seconds);
    ++*done;
}

Task<void> WaitRealtime(double seconds, int* done) {
    co_await engine::DelayRealtime(seconds);
    ++*done;
}

struct DelayCase {
    const char* name;
    double seconds;
    float delta;
    // The exact tick in which the wait must end, when each tick adds delta.
    int expectedTicks;
};

class FrameWaitDelayTest : public TaskTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(FrameWaitDelayTest, CompletesAtFirstTickWhereAccumulatedTimeReachesDuration) {
    const DelayCase& c = GetParam();
    int done = 0;
    Task<void> task = WaitScaled(c.seconds, &done);
    int ticks = 0;
    // The limit of 1000 ends the loop should a wait never finish; it lies above the longest case,
    // 900.
    while (done == 0 && ticks < 1000) {
        Tick(c.delta);
        ++ticks;
    }
    EXPECT_EQ(ticks, c.expectedTicks);
    EXPECT_TRUE(task.IsDone());
}

// The counts leave no room for one tick more or less: 5 x 0.1 reaches 0.5, and 15 s x 60 gives
// 900, so a rounding error in the running sum that delayed the end would fail. A wait of 0 still
// takes one tick, and a 4 s frame ends a 0.5 s wait in one.
INSTANTIATE_TEST_SUITE_P(Durations, FrameWaitDelayTest,
                         ::testing::Values(DelayCase{"FiveTenths", 0.5, 0.1f, 5}, DelayCase{"ThreeTenths", 0.3, 0.1f, 3},
                                           DelayCase{"OneSecondAt60", 1.0, 1.0f / 60.0f, 60},
                                           DelayCase{"FifteenSecondsAt60", 15.0, 1.0f / 60.0f, 900},
                                           DelayCase{"ZeroEndsNextTick", 0.0, 0.1f, 1},
                                           DelayCase{"LongFrameEndsAtOnce", 0.5, 4.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTest, ScaledDelayStandsStillAtTimeScaleZeroWhileRealtimeDelayRuns) {
    int scaled = 0;
    int realtime = 0;
    Task<void> a = WaitScaled(0.5, &scaled);
    Task<void> b = WaitRealtime(0.5, &realtime);
    // 100 x 0.1 is 10 s of real time, far past the realtime wait of 0.5, while scaled time gains
    // nothing.
    for (int i = 0; i < 100; ++i) Tick(0.0f, 0.1f);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(realtime, 1);
    // 5 x 0.1 is just the 0.5 the scaled wait still needs, so none of the stopped ticks counted
    // toward it.
    for (int i = 0; i < 5; ++i) Tick(0.1f, 0.1f);  // play resumes
    EXPECT_EQ(scaled, 1);
}

// Has no end of its own; it stops when the task object is destroyed and takes the frame with it.
Task<void> CountShortWaits(int* count) {
    for (;;) {
        co_await engine::Delay(0.01);
        ++*count;
    }
}

TEST_F(TaskTest, EachAwaitResumesAtMostOncePerTick) {
    int count = 0;
    Task<void> task = CountShortWaits(&count);
    // The second would hold 100 waits of 0.01. A new wait begun during a tick must not be finished
    // by that same tick, or the count would run ahead.
    Tick(1.0f);  // far longer than the wait: still one step
    Tick(1.0f);
    Tick(1.0f);
    EXPECT_EQ(count, 3);
}

Task<void> RecordSteps(std::vector<std::string>* steps, int* predicateCalls, bool* flag) {
    steps->push_back("start");
    co_await engine::NextFrame();
    steps->push_back("frame");
    // Copies the pointers, not what they point to, so the predicate sees the flag change made by
    // the test.
    co_await engine::WaitUntil([=] {
        ++*predicateCalls;
        return *flag;
    });
    steps->push_back("until");
    co_await engine::NextFixedStep();
    steps->push_back("fixed");
}

TEST_F(TaskTest, RunsEagerlyAndResumesAtEachKindOfWait) {
    std::vector<std::string> steps;
    int predicateCalls = 0;
    bool flag = false;
    Task<void> task = RecordSteps(&steps, &predicateCalls, &flag);
    EXPECT_EQ(steps, std::vector<std::string>{"start"});  // ran synchronously to its first wait
    Tick();
    EXPECT_EQ(steps.back(), "frame");
    EXPECT_EQ(predicateCalls, 1);  // tested at the await
    Tick();
    Tick();
    EXPECT_EQ(predicateCalls, 3);  // then once per tick
    // The predicate has been called 3 times and found false; the fourth call, in the next tick,
    // lets the coroutine go on.
    flag = true;
    Tick();
    EXPECT_EQ(steps.back(), "until");
    Tick();
    Tick();
    EXPECT_EQ(steps.back(), "until");  // frames do not end a fixed-step wait
    TaskScheduler::Instance().OnFixedStep();
    // The fixed step resumes the coroutine within the call itself, with no Tick in between.
    EXPECT_EQ(steps.back(), "fixed");
    EXPECT_TRUE(task.IsDone());
}

// The message is taken by value because the frame uses it after the wait, when a caller's
// temporary would be gone.
Task<int> FailAfterFrame(std::string message) {
    co_await engine::NextFrame();
    throw std::runtime_error(message);
}

Task<std::string> CatchInner() {
    try {
        // The inner exception surfaces at this co_await, a tick after the call, so the try block
        // has to enclose the await.
        co_await FailAfterFrame("inner broke");
    } catch (const std::runtime_error& e) {
        co_return std::string("caught: ") + e.what();
    }
    co_return "nothing";
}

TEST_F(TaskTest, ExceptionReachesTheAwaiter) {
    Task<std::string> task = CatchInner();
    Tick();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), "caught: inner broke");
    // An awaiter took the exception, so it counts as read and is not logged.
    EXPECT_EQ(Count(engine::LogLevel::Exception), 0);
}

// The co_return is never reached, but it makes the function a coroutine. Without it the exception
// would leave the call itself instead of being stored in the task.
Task<void> ThrowNow() {
    throw std::runtime_error("sync failure");
    co_return;
}

Task<void> CancelOnNextFrame(CancellationToken token) { co_await engine::NextFrame(token); }

TEST_F(TaskTest, UnobservedExceptionIsLoggedButCancellationIsNot) {
    // Forget gives up the handle; the task then runs on with nobody to read its result, so the log
    // is the one place where its error can show.
    FailAfterFrame("forgotten failure").Forget();
    { Task<void> dropped = ThrowNow(); }  // finished with an error nobody read
    CancellationTokenSource source;
    CancelOnNextFrame(source.Token()).Forget();
    source.Cancel();
    Tick();
    // One entry from the forgotten task and one from the dropped one. The canceled task ends by an
    // exception too, but cancellation is an expected end and adds no third.
    ASSERT_EQ(Count(engine::LogLevel::Exception), 2);
    std::vector<std::string> texts;
    for (const auto& m : logs_) texts.push_back(m.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "forgotten failure"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "sync failure"), texts.end());
    // Both forgotten tasks have ended, so the scheduler must no longer hold them.
    EXPECT_EQ(TaskScheduler::Instance().DetachedTasks(), 0u);
}

TEST_F(TaskTest, ObservedResultRethrowsTheTaskException) {
    Task<void> task = ThrowNow();
    // The call returned normally although the body threw: the error waits inside the task.
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
    // Destroys the faulted task, the moment at which an unread error would be logged. Result has
    // already delivered it, so the count stays 0.
    task = Task<void>();
    EXPECT_EQ(Count(engine::LogLevel::Exception), 0);
}

// Tells two ends apart: guard reports that the frame was destroyed, resumed that the wait ran out
// and the body went on.
Task<void> GuardedWait(bool* destroyed, bool* resumed) {
    FrameGuard guard{destroyed};
    co_await engine::Delay(1.0);
    *resumed = true;
}

TEST_F(TaskTest, DroppingAnUnfinishedTaskEndsItAndResetEndsForgottenOnes) {
    bool destroyedA = false, resumedA = false, destroyedB = false, resumedB = false;
    { Task<void> dropped = GuardedWait(&destroyedA, &resumedA); }
    // Dropping the handle destroys the suspended frame, and with it the locals, without running
    // the rest of the body.
    EXPECT_TRUE(destroyedA);
    GuardedWait(&destroyedB, &resumedB).Forget();
    EXPECT_FALSE(destroyedB);
    // The forgotten task's wait is the single one left, so the dropped task took its own out of
    // the scheduler.
    EXPECT_EQ(TaskScheduler::Instance().PendingWaits(), 1u);
    TaskScheduler::Instance().Reset();
    EXPECT_TRUE(destroyedB);
    EXPECT_EQ(TaskScheduler::Instance().PendingWaits(), 0u);
    // 100 x 0.1 is 10 s, well past both 1 s waits; a wait still registered would resume a
    // destroyed frame here.
    for (int i = 0; i < 100; ++i) Tick(0.1f);
    EXPECT_FALSE(resumedA || resumedB);
}

// Cancellation

Task<std::string> AwaitCanceled(CancellationToken token) {
    try {
        co_await engine::Delay(10.0, token);
    } catch (const engine::OperationCanceled& e) {
        co_return e.what();
    }
    co_return "not canceled";
}

Task<bool> AwaitCanceledNoThrow(CancellationToken token) {
    // Turns cancellation into a return value: true when canceled, false when the wait ran its
    // course.
    co_return co_await engine::Delay(10.0, token).SuppressCancellationThrow();
}

TEST_F(TaskTest, CanceledAwaitEndsWithFixedMessageAtNextTick) {
    CancellationTokenSource source;
    Task<std::string> throwing = AwaitCanceled(source.Token());
    Task<bool> quiet = AwaitCanceledNoThrow(source.Token());
    // A tick before the cancellation, so the awaits are known to be under way and not canceled
    // from the start.
    Tick();
    source.Cancel();
    EXPECT_FALSE(throwing.IsDone());  // resumptions happen inside Tick only
    Tick();
    ASSERT_TRUE(throwing.IsDone());
    EXPECT_EQ(throwing.Result(), "The operation was canceled");
    ASSERT_TRUE(quiet.IsDone());
    EXPECT_TRUE(quiet.Result());
}

TEST_F(TaskTest, AlreadyCanceledTokenEndsTheAwaitAtOnce) {
    CancellationTokenSource source;
    source.Cancel();
    Task<std::string> task = AwaitCanceled(source.Token());
    // No Tick has run: an await on a canceled token does not suspend, unlike one canceled while
    // waiting.
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), "The operation was canceled");
    EXPECT_THROW(source.Token().ThrowIfCancellationRequested(), engine::OperationCanceled);
}

TEST_F(TaskTest, NoThrowWaitReportsFalseWhenItCompletes) {
    Task<bool> task = AwaitCanceledNoThrow(CancellationToken::None());
    // One tick of 10 s covers the whole wait, so it completes, and the result must be false for
    // not canceled.
    Tick(10.0f);
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.Result());
}

TEST(CancellationTokenSourceTest, CallbacksRunOnceInOrderAndLateOnesAtOnce) {
    CancellationTokenSource source;
    std::vector<int> calls;
    CancellationToken token = source.Token();
    (void)token.Register([&] { calls.push_back(1); });
    // The number returned is the handle for Unregister; 99 must never appear among the calls.
    int removed = token.Register([&] { calls.push_back(99); });
    (void)token.Register([&] { calls.push_back(2); });
    token.Unregister(removed);
    EXPECT_FALSE(token.IsCancellationRequested());
    source.Cancel();
    // The second Cancel must not run the callbacks again.
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // On a canceled source the callback runs inside Register, and 0 comes back because nothing is
    // left to unregister.
    EXPECT_EQ(token.Register([&] { calls.push_back(3); }), 0);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
}

TEST(CancellationTokenSourceTest, LinkedSourceFollowsAnyParentButNotTheOtherWay) {
    CancellationTokenSource a, b;
    CancellationTokenSource linked = CancellationTokenSource::CreateLinked({a.Token(), b.Token()});
    linked.Cancel();
    // Cancellation runs from parent to linked source, never back up.
    EXPECT_FALSE(a.IsCancellationRequested());

    // A second linked source is needed, as the first is already canceled.
    CancellationTokenSource linked2 = CancellationTokenSource::CreateLinked({a.Token(), b.Token()});
    bool fired = false;
    (void)linked2.Token().Register([&] { fired = true; });
    // Canceling one of the two parents is enough.
    b.Cancel();
    EXPECT_TRUE(linked2.IsCancellationRequested());
    EXPECT_TRUE(fired);

    // The parent is canceled before the link is made, so there is no later event to wait for; the
    // new source must start out canceled.
    CancellationTokenSource linkedLate = CancellationTokenSource::CreateLinked({b.Token()});
    EXPECT_TRUE(linkedLate.IsCancellationRequested());
}

TEST(CancellationTokenSourceTest, DestroyedLinkedSourceLeavesNoCallbackBehind) {
    CancellationTokenSource parent;
    bool fired = false;
    {
        CancellationTokenSource linked = CancellationTokenSource::CreateLinked({parent.Token()});
        (void)linked.Token().Register([&] { fired = true; });
    }
    // The linked source is gone by now. Had its registration stayed with the parent, this call
    // would reach into a destroyed object.
    parent.Cancel();
    EXPECT_FALSE(fired);
}

// Composition

Task<int> ValueAfter(int frames, int value) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    co_return value;
}

Task<void> VoidAfter(int frames, bool* guardDestroyed) {
    FrameGuard guard{guardDestroyed};
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
}

// The tasks finish in the reverse of their list order, after 3, 1 and 0 ticks, so a result in
// finishing order would read 0, 10, 30.
TEST_F(TaskTest, WhenAllKeepsListOrderAndWaitsForTheSlowest) {
    std::vector<Task<int>> tasks;
    tasks.push_back(ValueAfter(3, 30));
    tasks.push_back(ValueAfter(1, 10));
    tasks.push_back(ValueAfter(0, 0));
    Task<std::vector<int>> all = engine::WhenAll(std::move(tasks));
    Tick();
    Tick();
    EXPECT_FALSE(all.IsDone());
    Tick();
    ASSERT_TRUE(all.IsDone());
    EXPECT_EQ(all.Result(), (std::vector<int>{30, 10, 0}));
}

TEST_F(TaskTest, WhenAllRethrowsTheFirstFailureAfterAllEnded) {
    bool destroyed = false;
    std::vector<Task<void>> tasks;
    // Already failed when it enters the list, yet the other task still gets its two ticks before
    // the error is passed on.
    tasks.push_back(ThrowNow());
    tasks.push_back(VoidAfter(2, &destroyed));
    Task<void> all = engine::WhenAll(std::move(tasks));
    Tick();
    EXPECT_FALSE(all.IsDone());
    Tick();
    ASSERT_TRUE(all.IsDone());
    EXPECT_THROW(all.Result(), std::runtime_error);
}

TEST_F(TaskTest, WhenAnyYieldsTheFirstToFinishAndEndsTheOthers) {
    bool slowDestroyed = false;
    std::vector<Task<void>> tasks;
    tasks.push_back(VoidAfter(5, &slowDestroyed));
    bool fastDestroyed = false;
    tasks.push_back(VoidAfter(2, &fastDestroyed));
    Task<size_t> any = engine::WhenAny(std::move(tasks));
    Tick();
    EXPECT_FALSE(any.IsDone());
    Tick();
    ASSERT_TRUE(any.IsDone());
    // The index of the second task in the list, which needed 2 ticks against 5.
    EXPECT_EQ(any.Result(), 1u);
    // Releases the combined task, after which nothing may keep the slower one alive or waiting.
    any = Task<size_t>();
    EXPECT_TRUE(slowDestroyed);
    EXPECT_EQ(TaskScheduler::Instance().PendingWaits(), 0u);

    std::vector<Task<int>> values;
    values.push_back(ValueAfter(4, 4));
    values.push_back(ValueAfter(0, 7));  // already done at the await
    Task<std::pair<size_t, int>> first = engine::WhenAny(std::move(values));
    ASSERT_TRUE(first.IsDone());
    // For tasks with values the result pairs the list index with the value: the second task,
    // returning 7, was done before the await.
    EXPECT_EQ(first.Result(), (std::pair<size_t, int>{1u, 7}));
}

TEST_F(TaskTest, TaskCancellationCanBeSuppressed) {
    CancellationTokenSource source;
    // Wraps a whole task here, not a single wait; the cancellation thrown inside it becomes the
    // result true.
    Task<bool> task = engine::SuppressCancellationThrow(CancelOnNextFrame(source.Token()));
    source.Cancel();
    Tick();
    ASSERT_TRUE(task.IsDone());
    EXPECT_TRUE(task.Result());
}

// Workers

Task<std::thread::id> ComputeOnWorker(std::thread::id* workerThread, int* value) {
    *value = co_await engine::RunOnWorker([workerThread] {
        *workerThread = std::this_thread::get_id();
        return 42;
    });
    // Runs after the await, so it returns the id of the thread that resumed the coroutine, while
    // workerThread holds the id of the thread that ran the job.
    co_return std::this_thread::get_id();
}

Task<std::string> FailOnWorker() {
    try {
        // The exception is thrown on the worker thread but has to arrive in this frame, at the
        // await.
        co_await engine::RunOnWorker([]() -> void { throw std::runtime_error("worker failed"); });
    } catch (const std::runtime_error& e) {
        co_return e.what();
    }
    co_return "";
}

TEST_F(TaskTest, RunOnWorkerResumesOnTheMainThreadInsideTick) {
    std::thread::id workerThread;
    int value = 0;
    Task<std::thread::id> task = ComputeOnWorker(&workerThread, &value);
    Task<std::string> failing = FailOnWorker();
    // Blocks until the jobs are done, so the unfinished task below is not due to a slow worker but
    // to the wait for the next Tick.
    engine::Workers().WaitIdle();
    EXPECT_FALSE(task.IsDone());  // the continuation waits for the main thread
    Tick();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(value, 42);
    EXPECT_NE(workerThread, std::this_thread::get_id());
    EXPECT_EQ(task.Result(), std::this_thread::get_id());
    ASSERT_TRUE(failing.IsDone());
    EXPECT_EQ(failing.Result(), "worker failed");
}

TEST_F(TaskTest, DroppedWorkerAwaitIsNotResumedLater) {
    std::thread::id workerThread;
    int value = 0;
    { Task<std::thread::id> dropped = ComputeOnWorker(&workerThread, &value); }
    // The job was handed a pointer to workerThread, so it must have ended before this local goes
    // away.
    engine::Workers().WaitIdle();
    Tick();  // the queued continuation finds no frame and does nothing
    // The assignment belongs to the part after the await, which went with the frame; the 42 is
    // discarded.
    EXPECT_EQ(value, 0);
}

}  // namespace

namespace {

Task<int> WaitForShared(std::shared_ptr<int> value, engine::CancellationToken token) {
    // Moves ownership from the parameter to a local, so that what keeps the integer alive is held
    // by local and the predicate's copy.
    std::shared_ptr<int> local = value;
    value.reset();
    // Named, not inline: g++ 12 destroys a capturing lambda temporary inside co_await twice.
    auto ready = [local] { return *local != 0; };
    const bool canceled = co_await engine::WaitUntil(ready, token).SuppressCancellationThrow();
    // Separates a canceled wait from a finished one, as the wait reports it without throwing.
    if (canceled) co_return -1;
    int result = *local;
    co_return result;
}

TEST_F(TaskTest, NoThrowWaitUntilKeepsCapturedStateAlive) {
    auto value = std::make_shared<int>(0);
    engine::CancellationTokenSource source;
    Task<int> task = WaitForShared(value, source.Token());
    Tick();
    *value = 5;
    // Gives up the test's own reference. From here the integer lives only through the coroutine
    // frame, and the next Tick reads it by way of the predicate.
    value.reset();
    Tick();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 5);
}

}  // namespace
