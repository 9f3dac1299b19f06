#pragma once

// The game layer's interstitial tick, rate-us window, settings window, counters and money label.
void RegisterAdsTypes();
