#pragma once

#include "Engine/Tasks/OperationCanceled.h"
#include "Engine/Tasks/Task.h"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

// Completes when every task has; rethrows the first failure in list order once all have ended.
inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr first;
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

// Results in list order.
template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::exception_ptr first;
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& task : tasks) {
        try {
            results.push_back(co_await task);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    co_return results;
}

namespace detail {

// Suspends until any of the tasks is done; yields the index of the first to finish (the lowest index
// when several already are).
template <typename T>
class WhenAnyAwaiter {
public:
    explicit WhenAnyAwaiter(std::vector<Task<T>>& tasks) : tasks_(tasks) {}

    bool await_ready() {
        for (size_t i = 0; i < tasks_.size(); ++i) {
            if (tasks_[i].IsDone() || !tasks_[i].IsValid()) {
                winner_ = i;
                return true;
            }
        }
        return tasks_.empty();
    }

    void await_suspend(std::coroutine_handle<> awaiting) {
        for (size_t i = 0; i < tasks_.size(); ++i) {
            TaskPromiseBase* promise = TaskAccess::Promise(tasks_[i]);
            promise->onDone_ = [this, i, awaiting] {
                winner_ = i;
                // The others must not call back into a frame that may be gone by then.
                for (auto& task : tasks_)
                    if (TaskPromiseBase* other = TaskAccess::Promise(task)) other->onDone_ = nullptr;
                awaiting.resume();
            };
        }
    }

    size_t await_resume() const { return winner_; }

private:
    std::vector<Task<T>>& tasks_;
    size_t winner_ = 0;
};

}  // namespace detail

// Completes with the index of the first task to finish (its exception, if any, reaches the awaiter).
// The other tasks are ended when WhenAny completes, as if their owner dropped them.
inline Task<size_t> WhenAny(std::vector<Task<void>> tasks) {
    if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task");
    size_t winner = co_await detail::WhenAnyAwaiter<void>(tasks);
    tasks[winner].Result();
    co_return winner;
}

template <typename T>
Task<std::pair<size_t, T>> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task");
    size_t winner = co_await detail::WhenAnyAwaiter<T>(tasks);
    co_return std::pair<size_t, T>(winner, tasks[winner].Result());
}

// Non-throwing forms: true (first member) when the task ended by cancellation; other errors still throw.
inline Task<bool> SuppressCancellationThrow(Task<void> task) {
    bool canceled = false;
    try {
        co_await task;
    } catch (const OperationCanceled&) {
        canceled = true;
    }
    co_return canceled;
}

template <typename T>
Task<std::pair<bool, T>> SuppressCancellationThrow(Task<T> task) {
    std::pair<bool, T> outcome(true, T{});
    try {
        outcome.second = co_await task;
        outcome.first = false;
    } catch (const OperationCanceled&) {
    }
    co_return outcome;
}

}  // namespace engine
