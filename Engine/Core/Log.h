#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Log, Warning, Error, Exception, Assert };

struct LogMessage {
    LogLevel level = LogLevel::Log;
    std::string tag;         // may be empty
    std::string text;        // without the tag, colour markup stripped
    std::string stackTrace;  // empty where none is known
    // "[tag] text", or the text alone when there is no tag.
    std::string Formatted() const;
};

// Logging is safe from any thread; lines logged off the main thread are queued and
// reach listeners at the next DeliverWorkerLogs() on the main thread.
void Log(std::string_view tag, std::string_view text);
void LogWarning(std::string_view tag, std::string_view text);
void LogError(std::string_view tag, std::string_view text);
void LogException(std::string_view tag, std::string_view text, std::string_view stackTrace = {});
void LogAt(LogLevel level, std::string_view tag, std::string_view text, std::string_view stackTrace = {});

// Logs one line per key at most once per `everyFrames` calls of the same key: for errors that would
// otherwise repeat every frame.
void LogErrorRateLimited(std::string_view key, std::string_view tag, std::string_view text, int everyFrames = 300);

// Removes "<color=...>" and "</color>" markup.
std::string StripColorMarkup(std::string_view text);
// The longest prefix of `text` of at most `maxBytes` bytes that ends between UTF-8 characters.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);
// `text` as it goes into a log line: cut to `maxBytes` on a character boundary, "..." when cut, so
// values from hostile files never make long lines.
std::string ShortenForLog(std::string_view text, std::size_t maxBytes);

using LogListener = std::function<void(const LogMessage&)>;
// Listeners are called on the main thread, in subscription order. Returns a token for RemoveLogListener.
int AddLogListener(LogListener listener);
void RemoveLogListener(int token);

// Echo to stderr (on by default; the test host turns it off and captures instead).
void SetLogEcho(bool echo);

// The thread that calls this becomes the main thread for logging purposes.
void SetLogMainThread();
void DeliverWorkerLogs();

}  // namespace engine
