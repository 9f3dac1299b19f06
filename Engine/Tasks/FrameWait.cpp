/*
 * Implements the waits on frame time that coroutines suspend on. An await first checks for
 * cancellation and, for Until, tests the predicate; if it must suspend, the scheduler then calls
 * Poll on each pass until it returns true. The outcome is stored in canceled_ or error_, and
 * await_resume turns it into an exception inside the waiting coroutine.
 */
#include "Engine/Tasks/FrameWait.h"

#include "Engine/Tasks/OperationCanceled.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// Frame deltas are floats; their decimal sums fall a hair short of round durations.
constexpr double RelativeTolerance = 1e-6;
}  // namespace

FrameWait::FrameWait(Kind kind, double seconds, std::function<bool()> predicate, CancellationToken token)
    : kind_(kind), seconds_(seconds), predicate_(std::move(predicate)), token_(std::move(token)) {}

// The base starts afresh, unregistered, because the scheduler keeps the address of a registered
// waiter and a move would not update it.
FrameWait::FrameWait(FrameWait&& other) noexcept
    : TaskWaiter(),
      kind_(other.kind_),
      seconds_(other.seconds_),
      elapsed_(other.elapsed_),
      predicate_(std::move(other.predicate_)),
      token_(std::move(other.token_)),
      canceled_(other.canceled_),
      error_(std::move(other.error_)) {}

bool FrameWait::await_ready() {
    if (token_.IsCancellationRequested()) {
        canceled_ = true;
        return true;
    }
    if (kind_ == Kind::Until) {
        if (!predicate_) return true;
        try {
            return predicate_();
        } catch (...) {
            // Held until await_resume, so the error surfaces at the co_await expression.
            error_ = std::current_exception();
            return true;
        }
    }
    // Even a zero or negative delay suspends here and ends at a later tick.
    return false;
}

void FrameWait::await_resume() const {
    if (error_) std::rethrow_exception(error_);
    if (canceled_) throw OperationCanceled();
}

bool FrameWait::Elapsed() const {
    // The margin is at least 1e-6 s and grows with durations above one second: a 0.5 s wait ends
    // from 0.499999 s, a 100 s wait from 99.9999 s.
    return elapsed_ >= seconds_ - RelativeTolerance * std::max(1.0, seconds_);
}

bool FrameWait::Poll(Stage stage, float scaledDelta, float unscaledDelta) {
    if (token_.IsCancellationRequested()) {
        canceled_ = true;
        return true;
    }
    // Cancellation was checked above, so it ends any kind of wait in either stage; otherwise a
    // fixed step neither advances delays nor tests predicates.
    if (stage == Stage::FixedStep) return kind_ == Kind::FixedStep;
    switch (kind_) {
        case Kind::NextFrame: return true;
        case Kind::Scaled:
            elapsed_ += scaledDelta;
            return Elapsed();
        case Kind::Realtime:
            elapsed_ += unscaledDelta;
            return Elapsed();
        case Kind::Until:
            try {
                return !predicate_ || predicate_();
            } catch (...) {
                // If this escaped, the scheduler would only log it and keep polling the wait.
                error_ = std::current_exception();
                return true;
            }
        case Kind::FixedStep: return false;
    }
    return false;
}

FrameWait Delay(double seconds, CancellationToken token) {
    return FrameWait(FrameWait::Kind::Scaled, seconds, {}, std::move(token));
}

FrameWait DelayRealtime(double seconds, CancellationToken token) {
    return FrameWait(FrameWait::Kind::Realtime, seconds, {}, std::move(token));
}

FrameWait NextFrame(CancellationToken token) { return FrameWait(FrameWait::Kind::NextFrame, 0.0, {}, std::move(token)); }

FrameWait WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    return FrameWait(FrameWait::Kind::Until, 0.0, std::move(predicate), std::move(token));
}

FrameWait NextFixedStep(CancellationToken token) {
    return FrameWait(FrameWait::Kind::FixedStep, 0.0, {}, std::move(token));
}

}  // namespace engine
