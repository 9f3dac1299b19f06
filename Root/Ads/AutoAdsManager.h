#pragma once

#include <string>

namespace Root::Ads {

// The schedule of automatic interstitials after the tutorial, and the moments for the rate-us
// window. Process-wide, created at first use, nothing stored.
class AutoAdsManager {
public:
    static void ShowInterstitial(const std::string& invoker);
    // Called by the tutorial at step 5 and at its end.
    static void ShowRateUs();
    static bool IsAdReady();
    static bool IsRateUsMoment();
};

}  // namespace Root::Ads
