#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace engine {

namespace detail {
void AdoptDetached(std::coroutine_handle<> handle);
void ReleaseDetached(std::coroutine_handle<> handle) noexcept;
}  // namespace detail

// One suspended await registered with the scheduler. The awaitable owns it (it lives in the
// coroutine frame) and unregisters itself when destroyed, so a dropped task leaves nothing behind.
class TaskWaiter {
public:
    enum class Stage { Frame, FixedStep };

    virtual ~TaskWaiter();
    // Called once per tick (or fixed step) for each waiter registered before that call began;
    // true resumes the coroutine.
    virtual bool Poll(Stage stage, float scaledDelta, float unscaledDelta) = 0;

protected:
    void Register(std::coroutine_handle<> handle);
    void Unregister() noexcept;
    bool IsRegistered() const { return id_ != 0; }

private:
    friend class TaskScheduler;
    std::coroutine_handle<> handle_;
    uint64_t id_ = 0;
};

// Resumes tasks on frame time. The frame loop calls Tick once per frame at the routine-resumption
// stage and OnFixedStep after each fixed step's trigger callbacks. Tick first drains the ready part
// of engine::MainThread() (everything, unless the host keeps frame boundaries), so worker
// continuations resume inside it; draining it again is harmless. Main thread only.
class TaskScheduler {
public:
    TaskScheduler() = default;
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    static TaskScheduler& Instance();

    void Tick(float scaledDelta, float unscaledDelta);
    void OnFixedStep();

    // For tests: forgets every pending wait (those tasks never resume) and ends every forgotten task.
    void Reset();

    size_t PendingWaits() const { return waiters_.size(); }
    size_t DetachedTasks() const { return detached_.size(); }
    uint64_t TickCount() const { return tickCount_; }

private:
    friend class TaskWaiter;
    friend void detail::AdoptDetached(std::coroutine_handle<> handle);
    friend void detail::ReleaseDetached(std::coroutine_handle<> handle) noexcept;

    void Run(TaskWaiter::Stage stage, float scaledDelta, float unscaledDelta);

    std::map<uint64_t, TaskWaiter*> waiters_;  // by registration order, which is resumption order
    uint64_t nextId_ = 1;
    std::vector<std::coroutine_handle<>> detached_;
    uint64_t tickCount_ = 0;
};

}  // namespace engine
