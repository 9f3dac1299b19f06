#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Until, EndOfFrame, FixedStep, Routine };
    Kind kind = Kind::NextFrame;
    double begin = 0;     // time at which the wait began (scaled or unscaled)
    double duration = 0;  // seconds
    std::function<bool()> predicate;
    uint64_t routine = 0;  // for Kind::Routine
};

// The return type of a routine body: `engine::Routine Blink() { co_await WaitForSeconds(1); }`.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Handle to a started routine. Stopping a finished or foreign handle does nothing.
struct RoutineHandle {
    uint64_t id = 0;
    bool operator==(const RoutineHandle&) const = default;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
double ScaledNow();
double UnscaledNow();

template <RoutineWait::Kind K>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().wait = RoutineWait{K, 0, 0, {}, 0}; }
    void await_resume() const noexcept {}
};
}  // namespace detail

using NextFrame = detail::SimpleWait<RoutineWait::Kind::NextFrame>;
using WaitForEndOfFrame = detail::SimpleWait<RoutineWait::Kind::EndOfFrame>;
// Resumes right after the next fixed step's trigger callbacks.
using WaitForFixedUpdate = detail::SimpleWait<RoutineWait::Kind::FixedStep>;

// Scaled seconds: never ends at time scale 0.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait{RoutineWait::Kind::ScaledSeconds, detail::ScaledNow(), seconds, {}, 0};
    }
    void await_resume() const noexcept {}
};

// Unscaled seconds: runs on while the game is paused at time scale 0.
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait{RoutineWait::Kind::RealSeconds, detail::UnscaledNow(), seconds, {}, 0};
    }
    void await_resume() const noexcept {}
};

// Tested once per frame at the resumption stage.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait{RoutineWait::Kind::Until, 0, 0, predicate, 0};
    }
    void await_resume() const noexcept {}
};

struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> p) : WaitUntil([p = std::move(p)] { return !p(); }) {}
};

// Waits for another routine to end (or to be stopped).
struct WaitForRoutine {
    RoutineHandle routine;
    explicit WaitForRoutine(RoutineHandle r) : routine(r) {}
    bool await_ready() const noexcept { return routine.id == 0; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait{RoutineWait::Kind::Routine, 0, 0, {}, routine.id};
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
