#pragma once

#include "Engine/Tasks/CancellationToken.h"
#include "Engine/Tasks/TaskScheduler.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// The awaitable behind Delay, DelayRealtime, NextFrame, WaitUntil and NextFixedStep.
// A canceled wait ends at the next tick (or fixed step) with OperationCanceled; at once when the
// token is already canceled at the await.
class FrameWait : private TaskWaiter {
public:
    enum class Kind { NextFrame, Scaled, Realtime, Until, FixedStep };

    FrameWait(Kind kind, double seconds, std::function<bool()> predicate, CancellationToken token);
    FrameWait(FrameWait&& other) noexcept;  // only before it is awaited
    FrameWait(const FrameWait&) = delete;
    FrameWait& operator=(const FrameWait&) = delete;
    FrameWait& operator=(FrameWait&&) = delete;
    ~FrameWait() override = default;

    bool await_ready();
    void await_suspend(std::coroutine_handle<> handle) { Register(handle); }
    void await_resume() const;

    class NoThrow;
    // Non-throwing form: the await returns true when canceled instead of throwing.
    NoThrow SuppressCancellationThrow() &&;

private:
    bool Poll(Stage stage, float scaledDelta, float unscaledDelta) override;
    bool Elapsed() const;

    Kind kind_;
    double seconds_;
    double elapsed_ = 0.0;  // accumulated, never counted down: 5 ticks of 0.1 s end a 0.5 s delay
    std::function<bool()> predicate_;
    CancellationToken token_;
    bool canceled_ = false;
    std::exception_ptr error_;  // a predicate's exception, for the awaiter
};

class FrameWait::NoThrow {
public:
    explicit NoThrow(FrameWait&& wait) : wait_(std::move(wait)) {}
    bool await_ready() { return wait_.await_ready(); }
    void await_suspend(std::coroutine_handle<> handle) { wait_.await_suspend(handle); }
    bool await_resume() const {
        if (wait_.error_) std::rethrow_exception(wait_.error_);
        return wait_.canceled_;
    }

private:
    FrameWait wait_;
};

inline FrameWait::NoThrow FrameWait::SuppressCancellationThrow() && { return NoThrow(std::move(*this)); }

// Scaled seconds: stands still while the time scale is 0. Completes at the first tick where the
// scaled time accumulated since the await is at least `seconds` (a duration <= 0 ends at the next tick).
[[nodiscard]] FrameWait Delay(double seconds, CancellationToken token = {});
// Unscaled seconds, for paths that must go on at pause or quit.
[[nodiscard]] FrameWait DelayRealtime(double seconds, CancellationToken token = {});
[[nodiscard]] FrameWait NextFrame(CancellationToken token = {});
// Tested at the await (true continues at once) and then once per tick. With g++ 12, keep a lambda that
// captures by value in a named local before the co_await: the compiler destroys such a temporary twice.
[[nodiscard]] FrameWait WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
// Resumes inside the next TaskScheduler::OnFixedStep.
[[nodiscard]] FrameWait NextFixedStep(CancellationToken token = {});

}  // namespace engine
