/*
 * Collects log messages through a listener that the constructor adds and the destructor removes,
 * so that tests can count them by level and tag or search their text.
 */
#pragma once

#include "Engine/Core/Log.h"

#include <string>
#include <string_view>
#include <vector>

// Records log lines for the lifetime of the object, with stderr echo off.
class LogCapture {
public:
    LogCapture() {
        engine::SetLogMainThread();
        engine::SetLogEcho(false);
        // The listener holds `this`, so the object must stay at its address until the destructor
        // removes it; that is why copying is deleted.
        token_ = engine::AddLogListener([this](const engine::LogMessage& m) { lines_.push_back(m); });
    }
    ~LogCapture() {
        engine::RemoveLogListener(token_);
        engine::SetLogEcho(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Without a tag, lines of the level count whatever their tag.
    int Count(engine::LogLevel level, std::string_view tag = {}) const {
        int n = 0;
        for (const auto& m : lines_)
            if (m.level == level && (tag.empty() || m.tag == tag)) ++n;
        return n;
    }
    bool Contains(std::string_view text) const {
        for (const auto& m : lines_)
            if (m.text.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : lines_) texts.push_back(m.text);
        return texts;
    }

private:
    int token_ = 0;
    std::vector<engine::LogMessage> lines_;
};
