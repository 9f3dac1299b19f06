/*
 * Gives UTC time and the local offset either from the system or from static state, with injected_
 * choosing between them. An injected time is a base plus the seconds elapsed since it, and Advance
 * adds to the second part. Start parses text and hands the result to Inject, while UseSystemClock
 * clears the injected state again.
 */
#include "Engine/Platform/WallClock.h"

#include "Engine/Core/Log.h"

#include <cmath>
#include <ctime>
#include <string>

namespace engine {

namespace {

// A century per call is far beyond any frame or test step and keeps the tick count in range.
constexpr double MaximumAdvanceSeconds = 100.0 * 365.25 * 86400.0;

std::chrono::minutes SystemOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return std::chrono::minutes{0};
    // tm_gmtoff is in seconds east of UTC, so 3600 gives 60 minutes.
    return std::chrono::minutes{local.tm_gmtoff / 60};
}

}  // namespace

WallClock::TimePoint WallClock::UtcNow() {
    if (!injected_) return std::chrono::floor<Ticks>(std::chrono::system_clock::now());
    // A tick is 100 ns, so 0.25 s is 2,500,000 ticks. Rounding keeps a sum that falls just short
    // of a tick from losing it.
    return base_ + Ticks{std::llround(elapsedSeconds_ * 1e7)};
}

std::chrono::minutes WallClock::LocalOffset() { return injected_ ? offset_ : SystemOffset(); }

bool WallClock::CheckOffset(std::chrono::minutes offset) {
    if (offset >= -MaximumLocalOffset && offset <= MaximumLocalOffset) return true;
    LogError("WallClock", "local offset of " + std::to_string(offset.count()) + " minutes refused, using 0");
    return false;
}

void WallClock::Inject(TimePoint utc, std::chrono::minutes localOffset) {
    injected_ = true;
    base_ = utc;
    elapsedSeconds_ = 0;
    // A refused offset does not stop the injection: the time still takes effect.
    offset_ = CheckOffset(localOffset) ? localOffset : std::chrono::minutes{0};
}

bool WallClock::Start(std::string_view isoUtc, std::chrono::minutes localOffset) {
    auto time = NumberText::ParseIsoUtc(isoUtc);
    if (!time) {
        LogError("WallClock", "clock \"" + std::string(isoUtc.substr(0, 64)) + "\" is not an ISO UTC time");
        return false;
    }
    Inject(*time, localOffset);
    Log("WallClock", "started at " + NumberText::FormatIsoUtc(*time));
    return true;
}

void WallClock::SetLocalOffset(std::chrono::minutes localOffset) {
    if (!injected_) {
        LogError("WallClock", "the local offset is the system's until a time is injected");
        return;
    }
    // A refused offset replaces the previous one with 0; the old value is not kept.
    offset_ = CheckOffset(localOffset) ? localOffset : std::chrono::minutes{0};
}

void WallClock::Advance(double seconds) {
    if (!injected_ || !std::isfinite(seconds) || seconds <= 0) return;
    if (seconds > MaximumAdvanceSeconds) seconds = MaximumAdvanceSeconds;
    elapsedSeconds_ += seconds;
    // Fold whole seconds into the base so the double keeps sub-tick precision on long runs.
    if (elapsedSeconds_ >= 86400.0) {
        // At 86400.25 s the base gains 86400 s and 0.25 s stays behind, so UtcNow gives the same
        // time before and after the fold.
        double whole = std::floor(elapsedSeconds_);
        base_ += std::chrono::duration_cast<Ticks>(std::chrono::seconds{static_cast<long long>(whole)});
        elapsedSeconds_ -= whole;
    }
}

void WallClock::UseSystemClock() {
    injected_ = false;
    base_ = {};
    elapsedSeconds_ = 0;
    offset_ = std::chrono::minutes{0};
}

}  // namespace engine
