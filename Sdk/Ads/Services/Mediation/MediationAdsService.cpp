/*
 * Runs interstitial, rewarded and banner ads over engine::AdMediation and turns its events into
 * results, ready notices and metrics. Init has to come first: it stores the mediation pointer that
 * the other methods test and subscribes the handlers. Show keeps the caller's callback, and the
 * first completion, close or failure that counts for it is delivered through EndCurrentAd, which
 * empties the slot. The banner is tracked apart from this by its own flag, which the hide,
 * position and rectangle calls check.
 */
#include "Sdk/Ads/Services/Mediation/MediationAdsService.h"

#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/Scripts/Helpers/ScreenHelper.h"

#include "Engine/Core/Log.h"
#include "Engine/Storage/NumberText.h"

#include <cmath>
#include <utility>

namespace Brisel::Sdk {

namespace {

using Format = engine::AdMediation::Format;

constexpr const char* Tag = "MediationAdsService";

AdType TypeOf(Format format) {
    switch (format) {
        case Format::Interstitial: return AdType::Interstitial;
        case Format::Rewarded: return AdType::Rewarded;
        case Format::Banner: return AdType::Banner;
    }
    // Reached only by a value outside the three enumerators.
    return AdType::Banner;
}

const char* FormatLabel(Format format) {
    switch (format) {
        case Format::Banner: return "BANNER";
        case Format::Interstitial: return "INTER";
        case Format::Rewarded: return "REWARDED";
    }
    return "NONE";
}

// The platform's load error codes have no names of their own.
std::string ErrorCodeName(int code) { return "ErrorCode" + std::to_string(code); }

}  // namespace

void MediationAdsService::Init() {
    MetricsManager::AddEvent("StartInitAdsService", NetworkName);
    engine::AdMediation& mediation = engine::AdMediation::Instance();
    // The player is not asked: sale opted out, consent given, cheaper video allowed.
    engine::AdMediation::InitOptions options;
    options.privacy.doNotSell = true;
    options.privacy.hasConsent = true;
    options.privacy.interstitialWhenVideoCostLower = true;
    options.extras = {{"Facebook", "DataProcessingOptions", "LDU"}, {"Facebook", "AdvertiserTracking", "1"}};
    // The handler captures nothing, so it does not depend on this service still being alive when
    // the result comes.
    mediation.Initialize(options, [](const engine::AdMediation::InitResult& result) {
        if (result.succeeded && result.error.empty()) {
            MetricsManager::AddEvent("SuccessInitAdsService", NetworkName);
            return;
        }
        MetricsManager::AddEvent("FailInitAdsService", MetricsManager::Parameters{{"Network", NetworkName},
                                                                                  {"Error", result.error},
                                                                                  {"Country", result.country}});
    });
    _mediationManager = &mediation;

    // Bound to this service, so a replaced service hears nothing more.
    mediation.Loaded.Subscribe(*this, [this](Format f) { OnLoaded(f); });
    mediation.Opening.Subscribe(*this, [this](Format f, const engine::AdMediation::AdInfo& info) { OnRevenue(f, info); });
    mediation.FailedToShow.Subscribe(*this, [this](Format f, const std::string& e) { OnFailedToShow(f, e); });
    mediation.FailedToLoad.Subscribe(*this, [this](Format f, int code) { OnFailedToLoad(f, code); });
    // Only a rewarded ad is answered by its completion. An interstitial's completion is passed
    // over and its close gives the answer.
    mediation.Completed.Subscribe(*this, [this](Format f) {
        if (f == Format::Rewarded) EndCurrentAd(AdWatchResult::Rewarded);
    });
    // A close answers Skipped if the callback is still waiting, which is also the normal end of an
    // interstitial. Banner closes are left out so that they cannot end a pending full-screen ad.
    mediation.Closed.Subscribe(*this, [this](Format f) {
        if (f != Format::Banner) EndCurrentAd(AdWatchResult::Skipped);
    });
    mediation.BannerImpression.Subscribe(*this, [this](const engine::AdMediation::AdInfo& info) {
        if (_currentBanner) OnRevenue(Format::Banner, info);
    });
    mediation.BannerClicked.Subscribe(*this, [] { engine::Log(Tag, "Banner Ad clicked"); });
}

int MediationAdsService::SubscribeOnAdReady(ReadyHandler handler) { return OnAdReadyEvent.Subscribe(std::move(handler)); }

void MediationAdsService::UnsubscribeOnAdReady(int token) { OnAdReadyEvent.Unsubscribe(token); }

// True once Init has stored the pointer. The start's success or failure goes to metrics and does
// not change this.
bool MediationAdsService::IsInitialized() { return _mediationManager != nullptr; }

// A banner type logs an error and gives false, while a call before Init gives false without a log
// line.
bool MediationAdsService::IsAdReady(AdType type) {
    if (type != AdType::Rewarded && type != AdType::Interstitial) {
        engine::LogError(Tag, std::string("AdType <") + AdTypeName(type) + "> not supported");
        return false;
    }
    if (!_mediationManager) return false;
    return _mediationManager->IsReady(type == AdType::Rewarded ? Format::Rewarded : Format::Interstitial);
}

// Answers Failed at once for an unsupported type and AdNotReady at once when Init has not run or
// no ad is ready. Call it only while IsShowing is false, because the new callback takes the slot
// of a pending one.
void MediationAdsService::Show(AdType type, Callback callback) {
    // Stored before the checks because EndCurrentAd answers through this member, on the immediate
    // failures too.
    _currentCallback = std::move(callback);
    if (type != AdType::Rewarded && type != AdType::Interstitial) {
        engine::LogError(Tag, std::string("AdType <") + AdTypeName(type) + "> not supported");
        EndCurrentAd(AdWatchResult::Failed);
        return;
    }
    const Format format = type == AdType::Rewarded ? Format::Rewarded : Format::Interstitial;
    if (_mediationManager && _mediationManager->IsReady(format)) {
        _mediationManager->Show(format);  // the answer comes through the events
        return;
    }
    EndCurrentAd(AdWatchResult::AdNotReady);
}

bool MediationAdsService::IsShowing() { return static_cast<bool>(_currentCallback); }

void MediationAdsService::EndCurrentAd(AdWatchResult result) {
    if (!_currentCallback) return;
    // Cleared before the call: the callback may start the next show.
    Callback callback = std::move(_currentCallback);
    // A moved-from std::function is in an unspecified state, so this explicit null is what makes
    // IsShowing false during the callback.
    _currentCallback = nullptr;
    callback(result);
}

void MediationAdsService::OnLoaded(Format format) {
    // A banner load ends here and does not reach the ready subscribers.
    if (format == Format::Banner) {
        engine::Log(Tag, "Banner Ad Loaded");
        return;
    }
    OnAdReadyEvent.Invoke(TypeOf(format));
}

void MediationAdsService::OnFailedToShow(Format format, const std::string& error) {
    engine::LogError(Tag, std::string("Ad <") + AdTypeName(TypeOf(format)) + "> failed to show, error: " + error);
    MetricsManager::AddEvent("AdImpressionFailedToShow", format == Format::Interstitial ? "Inter" : "Rewarded", error);
    // Comes last because the callback may start the next show; this failure's log line and metric
    // are out by then.
    EndCurrentAd(AdWatchResult::Failed);
}

// Leaves the pending callback alone, since a failed load is not the end of a show.
void MediationAdsService::OnFailedToLoad(Format format, int errorCode) {
    const std::string type = AdTypeName(TypeOf(format));
    const std::string code = ErrorCodeName(errorCode);
    MetricsManager::AddEvent("AdImpressionFailedToLoad", type, code);
    engine::LogError(Tag, "Ad <" + type + "> failed to load, error: " + code);
}

// Opening events arrive here with their own format, banner impressions with Banner. The currency
// is a fixed text, whatever the ad source.
void MediationAdsService::OnRevenue(Format format, const engine::AdMediation::AdInfo& info) {
    MetricsManager::AddEvent("AdImpression", MetricsManager::Parameters{{"ad_platform", NetworkName},
                                                                        {"ad_source", info.networkName},
                                                                        {"ad_format", FormatLabel(format)},
                                                                        {"value", engine::NumberText::Format(info.revenue)},
                                                                        {"currency", "USD"}});
}

void MediationAdsService::MakeBanner() {
    if (!_mediationManager) return;
    _mediationManager->CreateBanner();
    // Set before the banner is made visible, so an impression raised during that call would
    // already be reported.
    _currentBanner = true;
    _mediationManager->SetBannerVisible(true);
}

// Reuses the view when both the flag and the package say it exists. If the package no longer has
// it although the flag is set, a new one is created.
void MediationAdsService::ShowBanner() {
    if (_currentBanner && _mediationManager && _mediationManager->HasBanner()) {
        _mediationManager->SetBannerVisible(true);
        return;
    }
    MakeBanner();
}

// Hides without destroying, so ShowBanner can bring the same view back.
void MediationAdsService::HideBanner() {
    if (_currentBanner && _mediationManager) _mediationManager->SetBannerVisible(false);
}

// Always ends in MakeBanner, so after Init a call without a banner creates one, and a hidden
// banner is replaced by a visible one.
void MediationAdsService::RefreshBanner() {
    if (_currentBanner && _mediationManager) {
        _mediationManager->DestroyBanner();
        _currentBanner = false;
    }
    MakeBanner();
}

void MediationAdsService::SetBannerPosition(std::optional<BannerPosition> positionType,
                                            std::optional<engine::Vector2> leftTopPosition) {
    if (!positionType && !leftTopPosition) {
        engine::Log(Tag, "SetBannerPosition ignored, position type and position null");
        return;
    }
    // A position given before the banner exists is dropped, not remembered for later.
    if (!_currentBanner || !_mediationManager) {
        engine::Log(Tag, "SetBannerPosition ignored, current banner is null");
        return;
    }
    if (leftTopPosition) {
        std::optional<engine::Vector2> dp = ScreenHelper::ConvertPositionToDpi(*leftTopPosition);
        // Without a converted position the banner stays where it is.
        if (!dp) return;
        // Fractions are cut toward zero: 12.9 becomes 12 and -3.7 becomes -3.
        _mediationManager->SetBannerPoint({std::trunc(dp->x), std::trunc(dp->y)});
        return;
    }
    switch (*positionType) {
        case BannerPosition::Bottom: _mediationManager->SetBannerAnchor(engine::AdMediation::BannerAnchor::BottomCentre); return;
        case BannerPosition::Up: _mediationManager->SetBannerAnchor(engine::AdMediation::BannerAnchor::TopCentre); return;
    }
    // Both named positions return inside the switch, so only a number cast from elsewhere, such as
    // 2, gets here.
    engine::LogError(Tag, "Unknown BannerPosition <" + std::to_string(static_cast<int>(*positionType)) + ">");
}

engine::Rect MediationAdsService::GetBannerRect() {
    if (!_currentBanner || !_mediationManager) return engine::Rect{};
    return _mediationManager->BannerRect();
}

}  // namespace Brisel::Sdk
