#pragma once

namespace Brisel::Sdk {

// What a show ended with. Shared with the game layer: only append.
enum class AdWatchResult {
    Rewarded = 0,    // watched to the reward
    Failed = 1,
    AdNotReady = 2,
    Skipped = 3,     // closed without a reward; every closed interstitial
};

inline const char* AdWatchResultName(AdWatchResult result) {
    switch (result) {
        case AdWatchResult::Rewarded: return "Rewarded";
        case AdWatchResult::Failed: return "Failed";
        case AdWatchResult::AdNotReady: return "AdNotReady";
        case AdWatchResult::Skipped: return "Skipped";
    }
    return "Unknown";
}

}  // namespace Brisel::Sdk
