#include "Engine/Tasks/TaskScheduler.h"

#include "Engine/Core/Dispatch.h"
#include "Engine/Core/Log.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace detail {

void AdoptDetached(std::coroutine_handle<> handle) { TaskScheduler::Instance().detached_.push_back(handle); }

void ReleaseDetached(std::coroutine_handle<> handle) noexcept {
    auto& detached = TaskScheduler::Instance().detached_;
    auto it = std::find(detached.begin(), detached.end(), handle);
    if (it != detached.end()) detached.erase(it);
}

}  // namespace detail

TaskWaiter::~TaskWaiter() { Unregister(); }

void TaskWaiter::Register(std::coroutine_handle<> handle) {
    TaskScheduler& scheduler = TaskScheduler::Instance();
    handle_ = handle;
    id_ = scheduler.nextId_++;
    scheduler.waiters_.emplace(id_, this);
}

void TaskWaiter::Unregister() noexcept {
    if (id_ == 0) return;
    TaskScheduler::Instance().waiters_.erase(id_);
    id_ = 0;
}

TaskScheduler& TaskScheduler::Instance() {
    static TaskScheduler scheduler;
    return scheduler;
}

TaskScheduler::~TaskScheduler() { Reset(); }

void TaskScheduler::Tick(float scaledDelta, float unscaledDelta) {
    MainThread().DrainReady();
    ++tickCount_;
    Run(TaskWaiter::Stage::Frame, scaledDelta, unscaledDelta);
}

void TaskScheduler::OnFixedStep() { Run(TaskWaiter::Stage::FixedStep, 0.0f, 0.0f); }

void TaskScheduler::Run(TaskWaiter::Stage stage, float scaledDelta, float unscaledDelta) {
    // Waits registered during this pass wait for the next one: at most one resumption per await and tick.
    const uint64_t limit = nextId_;
    uint64_t cursor = 0;
    for (;;) {
        // Look up again after every resumption: a resumed task may add or drop any waiter.
        auto it = waiters_.lower_bound(cursor);
        if (it == waiters_.end() || it->first >= limit) break;
        cursor = it->first + 1;
        TaskWaiter* waiter = it->second;
        bool ready = false;
        try {
            ready = waiter->Poll(stage, scaledDelta, unscaledDelta);
        } catch (const std::exception& e) {
            // Awaitables keep their own errors for the awaiter; this only guards the loop.
            LogException("TaskScheduler", e.what());
        }
        if (!ready) continue;
        waiters_.erase(it);
        waiter->id_ = 0;
        waiter->handle_.resume();
    }
}

void TaskScheduler::Reset() {
    for (auto& [id, waiter] : waiters_) waiter->id_ = 0;
    waiters_.clear();
    // Destroying a frame runs its locals' destructors; none of them re-adds a detached task.
    while (!detached_.empty()) {
        auto handle = detached_.back();
        detached_.pop_back();
        handle.destroy();
    }
    waiters_.clear();
    tickCount_ = 0;
}

}  // namespace engine
