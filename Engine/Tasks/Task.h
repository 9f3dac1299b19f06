#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine {

template <typename T = void>
class Task;

namespace detail {

// Logs an exception nobody awaited; cancellation is an expected ending and stays silent.
void ReportUnobserved(std::exception_ptr error) noexcept;
// Keeps a forgotten task's frame known to the scheduler so a reset can end it.
void AdoptDetached(std::coroutine_handle<> handle);
void ReleaseDetached(std::coroutine_handle<> handle) noexcept;

class TaskPromiseBase {
public:
    // Eager: the body runs synchronously up to its first wait, like a routine.
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept {
            TaskPromiseBase& promise = handle.promise();
            promise.done_ = true;
            if (promise.detached_) {
                if (promise.exception_) ReportUnobserved(promise.exception_);
                ReleaseDetached(handle);
                handle.destroy();
                return std::noop_coroutine();
            }
            if (promise.onDone_) {
                // The callback may end up destroying this frame: touch nothing of it afterwards.
                auto onDone = std::move(promise.onDone_);
                onDone();
                return std::noop_coroutine();
            }
            if (promise.continuation_) return promise.continuation_;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept { exception_ = std::current_exception(); }

    bool done_ = false;
    bool detached_ = false;
    bool observed_ = false;
    std::exception_ptr exception_;
    std::coroutine_handle<> continuation_;
    std::function<void()> onDone_;  // used instead of a continuation by WhenAny
};

template <typename T>
class TaskPromise : public TaskPromiseBase {
public:
    Task<T> get_return_object() noexcept;
    template <typename U>
    void return_value(U&& value) {
        value_.emplace(std::forward<U>(value));
    }
    T Take() {
        observed_ = true;
        if (exception_) std::rethrow_exception(exception_);
        return std::move(*value_);
    }

private:
    std::optional<T> value_;
};

template <>
class TaskPromise<void> : public TaskPromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void Take() {
        observed_ = true;
        if (exception_) std::rethrow_exception(exception_);
    }
};

struct TaskAccess;

}  // namespace detail

// An asynchronous operation on frame time. Started eagerly: calling the coroutine runs it to its
// first wait. A Task owns its coroutine: destroying an unfinished Task ends the coroutine (its locals
// are destroyed, it never resumes), so keep it, await it, or Forget() it. All resumptions happen on
// the main thread inside TaskScheduler::Tick (or OnFixedStep for fixed-step waits).
template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;

    Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Task() { Release(); }

    bool IsValid() const { return static_cast<bool>(handle_); }
    bool IsDone() const { return handle_ && handle_.promise().done_; }
    bool IsFaulted() const { return IsDone() && handle_.promise().exception_ != nullptr; }
    bool IsCanceled() const;

    // The result of a finished task; rethrows its exception. Consumes the value.
    T Result() {
        if (!IsDone()) throw std::logic_error("Task::Result on an unfinished task");
        return handle_.promise().Take();
    }

    // Lets the task run on with nobody owning it; an exception it ends with is logged.
    void Forget() {
        if (!handle_) return;
        auto handle = std::exchange(handle_, {});
        auto& promise = handle.promise();
        if (promise.done_) {
            if (promise.exception_ && !promise.observed_) detail::ReportUnobserved(promise.exception_);
            handle.destroy();
            return;
        }
        promise.detached_ = true;
        promise.continuation_ = {};
        detail::AdoptDetached(handle);
    }

    struct Awaiter {
        std::coroutine_handle<promise_type> handle;
        bool await_ready() const noexcept { return !handle || handle.promise().done_; }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept { handle.promise().continuation_ = awaiting; }
        T await_resume() {
            if (!handle) throw std::logic_error("awaiting an empty Task");
            return handle.promise().Take();
        }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }

private:
    friend class detail::TaskPromise<T>;
    friend struct detail::TaskAccess;
    explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}

    void Release() noexcept {
        if (!handle_) return;
        auto handle = std::exchange(handle_, {});
        auto& promise = handle.promise();
        if (promise.done_ && promise.exception_ && !promise.observed_) detail::ReportUnobserved(promise.exception_);
        handle.destroy();
    }

    std::coroutine_handle<promise_type> handle_;
};

namespace detail {

template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

bool IsCancellation(std::exception_ptr error) noexcept;

// For the combinators: completion callbacks instead of a single continuation.
struct TaskAccess {
    template <typename T>
    static TaskPromiseBase* Promise(Task<T>& task) {
        return task.handle_ ? &task.handle_.promise() : nullptr;
    }
};

}  // namespace detail

template <typename T>
bool Task<T>::IsCanceled() const {
    return IsFaulted() && detail::IsCancellation(handle_.promise().exception_);
}

}  // namespace engine
