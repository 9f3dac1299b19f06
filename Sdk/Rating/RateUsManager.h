#pragma once

namespace Brisel::Sdk {

// Whether the player has rated the game, and the way to the game's store page. The flags live in
// the preference store ("x_rated", "x_rate_dont_show"), read on first use and saved on each change.
class RateUsManager {
public:
    static bool IsRated();
    static bool IsDontShowRateUs();

    // True while the player has not rated.
    static bool CanShow();
    // On a phone, once: opens "market://details?id=" + the application's identifier and marks the
    // player as rated. A page that does not open (no identifier, refused) leaves the player unrated,
    // so the prompt can come again.
    static void RateUs();
    static void SetRated();
    static void DontShowRateUs();
};

}  // namespace Brisel::Sdk
