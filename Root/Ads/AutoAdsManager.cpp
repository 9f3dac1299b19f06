#include "Root/Ads/AutoAdsManager.h"

// Placeholder until the schedule lands: never an ad, never a prompt.
namespace Root::Ads {

void AutoAdsManager::ShowInterstitial(const std::string& /*invoker*/) {}
void AutoAdsManager::ShowRateUs() {}
bool AutoAdsManager::IsAdReady() { return false; }
bool AutoAdsManager::IsRateUsMoment() { return false; }

}  // namespace Root::Ads
