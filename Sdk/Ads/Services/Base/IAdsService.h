#pragma once

#include "Sdk/Ads/AdType.h"
#include "Sdk/Ads/AdWatchResult.h"
#include "Sdk/Ads/BannerPosition.h"

#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector.h"

#include <functional>
#include <optional>

namespace Brisel::Sdk {

// An exchangeable ads network behind AdsManager.
class IAdsService {
public:
    using Callback = std::function<void(AdWatchResult)>;
    using ReadyHandler = std::function<void(AdType)>;

    virtual ~IAdsService() = default;

    // OnAdReadyEvent: subscribe answers a token for the unsubscribe.
    virtual int SubscribeOnAdReady(ReadyHandler handler) = 0;
    virtual void UnsubscribeOnAdReady(int token) = 0;
    // `callback` receives one result, now or later.
    virtual void Show(AdType type, Callback callback) = 0;
    virtual bool IsAdReady(AdType type) = 0;
    virtual bool IsInitialized() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void RefreshBanner() = 0;
    // `leftTopPosition` in pixels from the screen's top-left corner; it wins over `positionType`.
    virtual void SetBannerPosition(std::optional<BannerPosition> positionType,
                                   std::optional<engine::Vector2> leftTopPosition) = 0;
    // In pixels.
    virtual engine::Rect GetBannerRect() = 0;
    // An ad accepted by Show has not answered yet; a repeat must not replace its callback.
    virtual bool IsShowing() = 0;
};

}  // namespace Brisel::Sdk
