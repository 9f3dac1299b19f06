#pragma once

#include "Sdk/Ads/AdWatchResult.h"

#include "Engine/Platform/WallClock.h"

#include <chrono>
#include <optional>
#include <string>

namespace Root::Ads {

// The schedule of automatic interstitials after the tutorial, and the moments for the rate-us
// window. Process-wide, created at first use (any call), nothing stored: a new process starts the
// schedule again. Dates are the wall clock's UTC.
class AutoAdsManager {
public:
    using TimePoint = engine::WallClock::TimePoint;
    using Seconds = std::chrono::seconds;

    static constexpr Seconds FirstDelayBetweenShow{90};
    static constexpr Seconds DelayGrowth{20};
    static constexpr Seconds MaxDelayBetweenShow{180};
    static constexpr Seconds RateUsAfterInit{15};
    static constexpr Seconds RateUsAfterLastShow{500};
    static constexpr int CountdownSeconds = 2;
    static constexpr double DelayBetweenTry = 2.0;  // scaled seconds
    static constexpr int TryCounts = 5;

    static void ShowInterstitial(const std::string& invoker);
    // Called by the tutorial at step 5 and at its end; does not look at the tutorial state.
    static void ShowRateUs();
    static bool IsAdReady();
    static bool IsRateUsMoment();

    // The schedule, read-only for tests and logs.
    static TimePoint InitDate();
    static std::optional<TimePoint> LastShowDate();
    static std::chrono::duration<double> MinDelayBetweenShow();

    // The answer of a shown interstitial.
    static void OnAdResult(Brisel::Sdk::AdWatchResult result);
};

}  // namespace Root::Ads
