/*
 * Holds an empty handler on the ads layer's tracking request from start to destruction; a token of
 * 0 means not subscribed.
 */
#include "Brisel/AtTrackingInitController.h"

#include "Sdk/Ads/AdsManager.h"

namespace Brisel {

void AtTrackingInitController::OnStart() {
    if (token_ == 0) token_ = Brisel::Sdk::AdsManager::OnShowAtTracking().Subscribe(*this, [] {});
}

void AtTrackingInitController::OnDestroy() {
    if (token_ != 0) Brisel::Sdk::AdsManager::OnShowAtTracking().Unsubscribe(token_);
    token_ = 0;
}

}  // namespace Brisel
