#pragma once

#include "Engine/Storage/NumberText.h"

#include <chrono>
#include <string_view>

namespace engine {

// The one wall clock: UTC and local time in 100 ns ticks. It reads the system clock until a time is
// injected (test host, a run's start time); an injected clock moves only with Advance, which the
// frame loop calls with each frame's unscaled delta, so runs and tests see the same dates every time.
class WallClock {
public:
    using Ticks = NumberText::Ticks;
    using TimePoint = NumberText::TimePoint;
    // Real zones stay within these; anything beyond is a mistake in the caller's data.
    static constexpr std::chrono::minutes MaximumLocalOffset{14 * 60};

    static TimePoint UtcNow();
    static TimePoint LocalNow() { return UtcNow() + LocalOffset(); }
    // Local time minus UTC.
    static std::chrono::minutes LocalOffset();

    // An injected offset outside +-MaximumLocalOffset is refused (logged) and 0 is used.
    static void Inject(TimePoint utc, std::chrono::minutes localOffset = std::chrono::minutes{0});
    // Starts an injected clock from ISO text ("2026-01-05T10:00:00Z"); false (logged) when it does
    // not read, and the clock is left as it was.
    [[nodiscard]] static bool Start(std::string_view isoUtc, std::chrono::minutes localOffset = std::chrono::minutes{0});
    static void SetLocalOffset(std::chrono::minutes localOffset);
    // Moves an injected clock on; the system clock ignores it. Negative or non-finite times are ignored.
    static void Advance(double seconds);
    static void UseSystemClock();
    static bool IsInjected() { return injected_; }

private:
    static bool CheckOffset(std::chrono::minutes offset);

    static inline bool injected_ = false;
    static inline TimePoint base_{};
    static inline double elapsedSeconds_ = 0;  // since base_, kept apart so 1/60 s steps do not drift
    static inline std::chrono::minutes offset_{0};
};

}  // namespace engine
