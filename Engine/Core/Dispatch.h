#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Work posted back to the main thread by workers; drained once per frame at the routine
// resumption stage, in completion order.
class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs everything queued so far (work posted while draining waits for the next drain).
    // Returns how many items ran.
    int Drain();
    bool Empty() const;

    // Frame boundaries, for a reproducible frame of every continuation: with boundaries on,
    // DrainReady runs only what was queued when the frame began (the host waits for the workers
    // first), so a job that happens to finish early during a frame still waits for the next one.
    void SetFrameBoundaries(bool on);
    void BeginFrame();
    int DrainReady();

private:
    int DrainAtMost(size_t count);

    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    bool boundaries_ = false;
    size_t ready_ = 0;
};

// A small pool of worker threads. Workers touch only plain data (bytes, JSON values, files,
// crypto) and answer through the main-thread queue.
class WorkerPool {
public:
    explicit WorkerPool(int threads = 2);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Post(std::function<void()> work);
    // Blocks until every posted job has finished. The test host calls it before each frame so
    // that a worker task's continuation lands in a reproducible frame.
    void WaitIdle();
    int ThreadCount() const { return static_cast<int>(threads_.size()); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    int busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// The process's pool and queue. The engine drains the queue each frame.
WorkerPool& Workers();
MainThreadQueue& MainThread();

// Runs `work` on a worker and then `done(result)` on the main thread.
template <typename Work, typename Done>
void RunOnWorkerThen(Work work, Done done) {
    Workers().Post([work = std::move(work), done = std::move(done)]() mutable {
        auto result = work();
        MainThread().Post([done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); });
    });
}

}  // namespace engine
