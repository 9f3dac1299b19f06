/*
 * Runs the blocking Files calls as jobs in per-path queues. Each public method packs its arguments
 * into a job and hands it to Enqueue, which appends it and, if the path had no queue, posts a
 * DrainQueue to the workers. The drain runs the jobs one by one, and Answer posts each outcome to
 * the main thread. The queue map is the shared state, guarded by its mutex.
 */
#include "Engine/Storage/AsyncFiles.h"

#include "Engine/Core/Dispatch.h"
#include "Engine/Storage/Files.h"

#include <deque>
#include <map>
#include <mutex>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// One queue per path. Only one worker job drains a given queue at a time, which is what keeps
// requests to one path in order whatever the pool size; different paths still run in parallel.
struct PathQueues {
    std::mutex mutex;
    // A key is present from its first request until its drain finds the deque empty, so presence
    // means a drain is posted or running.
    std::map<std::string, std::deque<std::function<void()>>> pending;
};

PathQueues& Queues() {
    static PathQueues queues;
    return queues;
}

// Works on the text of the path, so the file need not exist: "a/../b.json" and "b.json" give the
// same key.
std::string QueueKey(const fs::path& path) {
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    if (ec) full = path;
    return full.lexically_normal().generic_string();
}

void DrainQueue(const std::string& key) {
    PathQueues& q = Queues();
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard lock(q.mutex);
            auto it = q.pending.find(key);
            // Checking and erasing under one lock matters: a job slipped in between would see the
            // key, start no drain and be lost with the entry.
            if (it->second.empty()) {
                q.pending.erase(it);  // the next request for this path starts a new drain
                return;
            }
            job = std::move(it->second.front());
            it->second.pop_front();
        }
        // Runs unlocked, so slow file work doesn't hold up requests for other paths.
        job();
    }
}

void Enqueue(const fs::path& path, std::function<void()> job) {
    const std::string key = QueueKey(path);
    PathQueues& q = Queues();
    bool startDrain = false;
    {
        std::lock_guard lock(q.mutex);
        // Of three quick writes to one path, only the first inserts the key and posts a drain.
        auto [it, inserted] = q.pending.try_emplace(key);
        it->second.push_back(std::move(job));
        startDrain = inserted;
    }
    if (startDrain) Workers().Post([key] { DrainQueue(key); });
}

template <typename Result, typename Done>
void Answer(Done done, Result result) {
    if (!done) return;
    MainThread().Post([done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); });
}

}  // namespace

// The path is captured by value because the job may outlive the caller's reference.
void AsyncFiles::ReadBytes(const fs::path& path, Done<Bytes> done, std::uint64_t maxBytes) {
    Enqueue(path, [path, maxBytes, done = std::move(done)]() mutable {
        Answer(std::move(done), Files::ReadBytes(path, maxBytes));
    });
}

void AsyncFiles::ReadText(const fs::path& path, Done<std::string> done, std::uint64_t maxBytes) {
    Enqueue(path, [path, maxBytes, done = std::move(done)]() mutable {
        Answer(std::move(done), Files::ReadText(path, maxBytes));
    });
}

void AsyncFiles::WriteAtomic(const fs::path& path, Bytes data, DoneStatus done) {
    Enqueue(path, [path, data = std::move(data), done = std::move(done)]() mutable {
        Answer(std::move(done), Files::WriteAtomic(path, data));
    });
}

void AsyncFiles::WriteTextAtomic(const fs::path& path, std::string text, DoneStatus done) {
    Enqueue(path, [path, text = std::move(text), done = std::move(done)]() mutable {
        Answer(std::move(done), Files::WriteTextAtomic(path, text));
    });
}

void AsyncFiles::CreateExclusive(const fs::path& path, Bytes data, DoneStatus done) {
    Enqueue(path, [path, data = std::move(data), done = std::move(done)]() mutable {
        Answer(std::move(done), Files::CreateExclusive(path, data));
    });
}

// Queued under the folder's own key, so requests for files inside it are not ordered after this
// one; wait for `done` before relying on the folder.
void AsyncFiles::CreateDirectories(const fs::path& folder, DoneStatus done) {
    Enqueue(folder, [folder, done = std::move(done)]() mutable {
        Answer(std::move(done), Files::CreateDirectories(folder));
    });
}

void AsyncFiles::List(const fs::path& folder, std::string pattern, Done<std::vector<std::string>> done) {
    Enqueue(folder, [folder, pattern = std::move(pattern), done = std::move(done)]() mutable {
        Answer(std::move(done), Files::List(folder, pattern));
    });
}

}  // namespace engine
