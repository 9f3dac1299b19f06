#pragma once

#include "Engine/Core/Dispatch.h"
#include "Engine/Tasks/Task.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {

template <typename R>
struct WorkerCall {
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value{};
    std::exception_ptr error;
    std::coroutine_handle<> awaiting;  // main thread only; cleared when the awaiting frame goes
};

template <typename R>
class WorkerAwaiter {
public:
    explicit WorkerAwaiter(std::function<R()> work) : work_(std::move(work)), call_(std::make_shared<WorkerCall<R>>()) {}
    WorkerAwaiter(const WorkerAwaiter&) = delete;
    WorkerAwaiter& operator=(const WorkerAwaiter&) = delete;
    ~WorkerAwaiter() { call_->awaiting = {}; }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) {
        call_->awaiting = awaiting;
        Workers().Post([call = call_, work = std::move(work_)]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    work();
                } else {
                    call->value.emplace(work());
                }
            } catch (...) {
                call->error = std::current_exception();
            }
            MainThread().Post([call] {
                if (auto awaiting = std::exchange(call->awaiting, {})) awaiting.resume();
            });
        });
    }
    R await_resume() {
        if (call_->error) std::rethrow_exception(call_->error);
        if constexpr (!std::is_void_v<R>) return std::move(*call_->value);
    }

private:
    std::function<R()> work_;
    std::shared_ptr<WorkerCall<R>> call_;
};

}  // namespace detail

// Runs `work` on engine::Workers(); the task resumes on the main thread when the main-thread queue is
// drained (TaskScheduler::Tick does that first thing). `work` must touch only plain data it owns.
// An exception thrown by `work` reaches the awaiter.
template <typename Work>
auto RunOnWorker(Work work) -> Task<std::invoke_result_t<Work&>> {
    using R = std::invoke_result_t<Work&>;
    co_return co_await detail::WorkerAwaiter<R>(std::function<R()>(std::move(work)));
}

}  // namespace engine
