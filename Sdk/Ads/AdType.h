#pragma once

namespace Brisel::Sdk {

// Shared with the game layer and sent by name in telemetry: only append.
enum class AdType { Rewarded = 0, Interstitial = 1, Banner = 2 };

inline const char* AdTypeName(AdType type) {
    switch (type) {
        case AdType::Rewarded: return "Rewarded";
        case AdType::Interstitial: return "Interstitial";
        case AdType::Banner: return "Banner";
    }
    return "Unknown";
}

}  // namespace Brisel::Sdk
