/*
 * Carries work between the main thread and a pool of worker threads. Jobs posted to the pool are
 * taken in posting order, and their continuations come back through the main-thread queue, which
 * runs them when drained. Each class guards its state with one mutex and runs callables with it
 * released, so a callable may post more work. With frame boundaries on, BeginFrame must come
 * before DrainReady in each frame.
 */
#include "Engine/Core/Dispatch.h"

#include "Engine/Core/Log.h"

#include <exception>

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

// The largest size_t means no limit, so DrainAtMost takes the whole queue.
int MainThreadQueue::Drain() { return DrainAtMost(static_cast<size_t>(-1)); }

void MainThreadQueue::SetFrameBoundaries(bool on) {
    std::lock_guard lock(mutex_);
    boundaries_ = on;
}

void MainThreadQueue::BeginFrame() {
    std::lock_guard lock(mutex_);
    ready_ = queue_.size();
}

int MainThreadQueue::DrainReady() {
    size_t count = static_cast<size_t>(-1);
    {
        std::lock_guard lock(mutex_);
        if (boundaries_) count = ready_;
    }
    return DrainAtMost(count);
}

int MainThreadQueue::DrainAtMost(size_t count) {
    {
        // Most frames have nothing queued: skip building the batch (a deque allocates).
        std::lock_guard lock(mutex_);
        if (queue_.empty() || count == 0) return 0;
    }
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        if (count >= queue_.size()) {
            ready.swap(queue_);
        } else {
            for (size_t i = 0; i < count; ++i) {
                ready.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        // Items taken use up the frame's allowance. With 5 queued and ready_ at 3, DrainReady runs
        // 3 and leaves 0, so a second call in the same frame runs nothing.
        ready_ = ready_ > ready.size() ? ready_ - ready.size() : 0;
    }
    int ran = 0;
    for (auto& work : ready) {
        ++ran;
        // A throwing item is logged and still counted, and the rest of the batch runs.
        try {
            work();
        } catch (const std::exception& e) {
            LogException("MainThread", e.what());
        } catch (...) {
            LogException("MainThread", "unknown exception in a main-thread continuation");
        }
    }
    return ran;
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return queue_.empty();
}

WorkerPool::WorkerPool(int threads) {
    // With no threads, posted jobs would never run and WaitIdle would block forever.
    if (threads < 1) threads = 1;
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a worker between testing its condition and going to sleep
        // cannot miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::Post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void WorkerPool::WaitIdle() {
    std::unique_lock lock(mutex_);
    // A running job has already left jobs_, so busy_ must be zero too. A job must not call this,
    // since it would wait for itself.
    idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void WorkerPool::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Jobs still queued at shutdown are run before the thread ends.
            if (stopping_ && jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Raised under the same lock as the pop, so WaitIdle cannot see the pool as idle in
            // between.
            ++busy_;
        }
        // An exception leaving a thread's function would end the process.
        try {
            job();
        } catch (const std::exception& e) {
            LogException("Worker", e.what());
        } catch (...) {
            LogException("Worker", "unknown exception in a worker job");
        }
        {
            std::lock_guard lock(mutex_);
            --busy_;
        }
        idle_.notify_all();
    }
}

WorkerPool& Workers() {
    static WorkerPool pool(2);
    return pool;
}

MainThreadQueue& MainThread() {
    static MainThreadQueue queue;
    return queue;
}

}  // namespace engine
