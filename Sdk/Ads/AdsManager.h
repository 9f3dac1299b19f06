#pragma once

#include "Sdk/Ads/AdType.h"
#include "Sdk/Ads/AdWatchResult.h"
#include "Sdk/Ads/BannerPosition.h"
#include "Sdk/Ads/Services/Base/IAdsService.h"

#include "Engine/Core/Event.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector.h"
#include "Engine/Tasks/CancellationToken.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brisel::Sdk {

// The game's one way to ads: telemetry around every show, a result event, and a repeat that keeps
// asking for an ad that is not loaded yet. Lives for the process; the service is registered by the
// mediation controller after start-up.
class AdsManager {
public:
    using Callback = IAdsService::Callback;

    static constexpr double DefaultDelayBetweenTry = 2.0;  // scaled seconds
    static constexpr int DefaultTryCounts = 5;            // repeats after the first attempt

    // Raised with the type when a show produced a result other than AdNotReady.
    static engine::Event<AdType>& AdWatchEvent();
    // Hook for the tracking-permission request of another platform; never raised here.
    static engine::Event<>& OnShowAtTracking();

    // Replaces any earlier service.
    static void SetService(std::shared_ptr<IAdsService> service);
    static bool IsInitialized();
    static bool IsAdReady(AdType type);

    // One attempt; `invoker` names the caller's purpose in telemetry.
    static void Show(AdType type, Callback callback, std::string_view invoker);
    // Attempts with waits of scaled play time until an ad answers or the attempts run out, then calls
    // back once (AdNotReady after the last attempt). A cancelled repeat ends silently. Runs on the
    // main loop and returns at once.
    static void ShowWithRepeat(AdType type, Callback callback, std::string invoker,
                               engine::CancellationToken cancellationToken = {},
                               double delayBetweenTry = DefaultDelayBetweenTry, int tryCounts = DefaultTryCounts);

    static void ShowBanner();
    static void RefreshBanner();
    static void HideBanner();
    static void SetBannerPosition(std::optional<BannerPosition> positionType,
                                  std::optional<engine::Vector2> leftTopPosition);
    // In pixels; zero without a service.
    static engine::Rect GetBannerRect();

    static bool NeedShowAtTrackingPopUp() { return false; }
};

}  // namespace Brisel::Sdk
