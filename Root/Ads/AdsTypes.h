#pragma once

// The game layer's the interstitial tick, the rate-us window, the settings window, the counters and the money label.
void RegisterAdsTypes();
