#pragma once

#include "Sdk/Ads/Services/Base/IAdsService.h"

#include "Engine/Core/Event.h"
#include "Engine/Core/Handle.h"
#include "Engine/Platform/AdMediation.h"

#include <string>

namespace Brisel::Sdk {

// The ads service over the platform's ad-mediation package: privacy set up front, a pending result
// callback per show, revenue reports, and the banner view. Holds at most one pending callback; the
// first end of the current ad clears it. Main thread only.
class MediationAdsService : public IAdsService, public engine::HandleTarget {
public:
    // The package's short name in telemetry.
    static constexpr const char* NetworkName = "Mediation";

    // Sets the privacy flags, starts the package and subscribes to its events.
    void Init();

    int SubscribeOnAdReady(ReadyHandler handler) override;
    void UnsubscribeOnAdReady(int token) override;
    void Show(AdType type, Callback callback) override;
    bool IsAdReady(AdType type) override;
    bool IsInitialized() override;
    void ShowBanner() override;
    void HideBanner() override;
    void RefreshBanner() override;
    void SetBannerPosition(std::optional<BannerPosition> positionType,
                           std::optional<engine::Vector2> leftTopPosition) override;
    engine::Rect GetBannerRect() override;
    bool IsShowing() override;

private:
    void EndCurrentAd(AdWatchResult result);
    void OnLoaded(engine::AdMediation::Format format);
    void OnFailedToShow(engine::AdMediation::Format format, const std::string& error);
    void OnFailedToLoad(engine::AdMediation::Format format, int errorCode);
    void OnRevenue(engine::AdMediation::Format format, const engine::AdMediation::AdInfo& info);
    void MakeBanner();

    engine::Event<AdType> OnAdReadyEvent;
    engine::AdMediation* _mediationManager = nullptr;
    Callback _currentCallback;
    bool _currentBanner = false;  // the package's banner view exists
};

}  // namespace Brisel::Sdk
