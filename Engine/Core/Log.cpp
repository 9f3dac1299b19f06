/*
 * Turns log calls into messages and hands them to stderr and to the subscribed listeners. A
 * message from the main thread is dispatched at once; one from another thread waits in a queue
 * until DeliverWorkerLogs passes it on. One shared state holds the listeners, the queue and the
 * settings, and its mutex is released before any listener runs.
 */
#include "Engine/Core/Log.h"

#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, LogListener>> listeners;
    std::vector<LogMessage> pending;  // from worker threads
    std::unordered_map<std::string, int> rateCounters;
    int nextToken = 1;
    bool echo = true;
    // Starts as the thread that first touches the state and stays so until SetLogMainThread names
    // another.
    std::thread::id mainThread = std::this_thread::get_id();
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Exception: return "exception: ";
        case LogLevel::Assert: return "assert: ";
    }
    return "";
}

void Dispatch(const LogMessage& message) {
    LogState& state = State();
    std::vector<std::pair<int, LogListener>> listeners;
    bool echo = false;
    {
        std::lock_guard lock(state.mutex);
        // Copied so that listeners run without the lock: one that logs or unsubscribes would
        // otherwise block on the mutex its own thread holds. A listener removed during this
        // dispatch still gets this message.
        listeners = state.listeners;
        echo = state.echo;
    }
    if (echo) std::cerr << LevelName(message.level) << message.Formatted() << '\n';
    for (auto& [token, listener] : listeners) {
        try {
            listener(message);
        } catch (...) {
            // A faulty listener must not take logging down with it.
        }
    }
}

}  // namespace

std::string LogMessage::Formatted() const {
    if (tag.empty()) return text;
    return "[" + tag + "] " + text;
}

std::string StripColorMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 7, "<color=") == 0) {
            size_t close = text.find('>', i);
            // A "<color=" that is never closed is no markup and is kept as text.
            if (close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
        }
        if (text.compare(i, 8, "</color>") == 0) {
            i += 8;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

void LogAt(LogLevel level, std::string_view tag, std::string_view text, std::string_view stackTrace) {
    LogMessage message{level, std::string(tag), StripColorMarkup(text), std::string(stackTrace)};
    LogState& state = State();
    if (std::this_thread::get_id() != state.mainThread) {
        std::lock_guard lock(state.mutex);
        state.pending.push_back(std::move(message));
        return;
    }
    Dispatch(message);
}

void Log(std::string_view tag, std::string_view text) { LogAt(LogLevel::Log, tag, text); }
void LogWarning(std::string_view tag, std::string_view text) { LogAt(LogLevel::Warning, tag, text); }
void LogError(std::string_view tag, std::string_view text) { LogAt(LogLevel::Error, tag, text); }
void LogException(std::string_view tag, std::string_view text, std::string_view stackTrace) {
    LogAt(LogLevel::Exception, tag, text, stackTrace);
}

void LogErrorRateLimited(std::string_view key, std::string_view tag, std::string_view text, int everyFrames) {
    bool emit = false;
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        // A new key starts at 0, so its first call logs. With everyFrames 3 the counter then reads
        // 1, 2, 0, and calls 1, 4 and 7 log. An interval of zero or less counts as 1, which logs
        // every call.
        int& counter = state.rateCounters[std::string(key)];
        emit = counter == 0;
        counter = (counter + 1) % (everyFrames > 0 ? everyFrames : 1);
    }
    // Done after the lock is released, since LogError takes the same mutex.
    if (emit) LogError(tag, text);
}

int AddLogListener(LogListener listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    int token = state.nextToken++;
    state.listeners.emplace_back(token, std::move(listener));
    return token;
}

void RemoveLogListener(int token) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [token](const auto& entry) { return entry.first == token; });
}

void SetLogEcho(bool echo) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

void SetLogMainThread() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.mainThread = std::this_thread::get_id();
}

void DeliverWorkerLogs() {
    std::vector<LogMessage> pending;
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        // The swap empties the queue in one step, so workers can go on logging while listeners
        // run; their new lines wait for the next delivery.
        pending.swap(state.pending);
    }
    for (const LogMessage& message : pending) Dispatch(message);
}

std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // Points at the first byte left out, which exists because the text is longer than maxBytes.
    // For "aé" (61 C3 A9) and a limit of 2 it starts on A9, steps back to C3 and leaves "a".
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // a continuation byte
    return text.substr(0, cut);
}

std::string ShortenForLog(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // The dots come on top of the limit, so a cut text can be maxBytes + 3 bytes long.
    return std::string(Utf8Prefix(text, maxBytes)) + "...";
}

}  // namespace engine
