/*
 * Gives tests of the automatic ad schedule a scene whose ad results they script themselves. A test
 * sets the fields of the ads service, steps frames, then reads the results from the service's show
 * counter, the recorded popup texts, the queued metric events and the countdown found under the
 * SDK canvas. The service is shared with AdsManager, so a change to its fields takes effect on the
 * next call without registering it again. Derived fixtures that override SetUp or TearDown must
 * call these versions.
 */
#pragma once

#include "Root/Ui/RateUs/RateUsUIController.h"
#include "Sdk/Ads/AdsManager.h"
#include "Sdk/Ads/Services/Base/IAdsService.h"
#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/UI/Canvas/AutoAd/AutoAdUIController.h"
#include "Sdk/UI/Canvas/Scripts/CanvasUIInitController.h"
#include "Sdk/UI/Canvas/Scripts/CommonPopUpManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/UI/Button.h"
#include "tests/Host/TestHost.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace adstest {

using Brisel::Sdk::AdType;
using Brisel::Sdk::AdWatchResult;

// Interstitials that answer at once: `result` while `ready`, else AdNotReady.
class ScriptedInterstitials : public Brisel::Sdk::IAdsService {
public:
    bool ready = true;
    AdWatchResult result = AdWatchResult::Skipped;
    // Counts refused shows too, since Show increments it before looking at ready.
    int shows = 0;

    // The handler is dropped and never called, so setting ready to true later raises no event;
    // code under test sees the change through IsAdReady or Show.
    int SubscribeOnAdReady(ReadyHandler) override { return 0; }
    void UnsubscribeOnAdReady(int) override {}
    void Show(AdType, Callback callback) override {
        ++shows;
        // The callback runs before Show returns and the ad type is ignored. With ready false, a
        // result of Skipped is still reported as AdNotReady.
        callback(ready ? result : AdWatchResult::AdNotReady);
    }
    bool IsAdReady(AdType type) override { return ready && type == AdType::Interstitial; }
    bool IsInitialized() override { return true; }
    void ShowBanner() override {}
    void HideBanner() override {}
    void RefreshBanner() override {}
    void SetBannerPosition(std::optional<Brisel::Sdk::BannerPosition>, std::optional<engine::Vector2>) override {}
    engine::Rect GetBannerRect() override { return {}; }
    bool IsShowing() override { return false; }
};

// A scene with the SDK canvas (for the countdown), an ads service and, when asked, the rate-us
// window (inactive, as authored) with its three buttons. Frames of a quarter second keep the long
// waits of the schedule short; the wall clock follows them.
class AutoAdsSceneTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        frameDelta = 0.25f;
        // The listener captures this and writes to popups, so TearDown has to remove it before the
        // fixture is destroyed.
        observer = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            if (kind == engine::ObservationKind::Popup) popups.push_back(text);
        });
        NewScene("StreetScene");
        sdkUi = Spawn("SdkUi");
        sdkUi->AddComponent<Brisel::Sdk::UI::Canvas::Scripts::CanvasUIInitController>();
        // The service goes in before any test body runs a frame, so components that start later
        // find it in place.
        Brisel::Sdk::AdsManager::SetService(ads);
    }
    void TearDown() override {
        engine::RemoveObservationListener(observer);
        EngineTest::TearDown();
    }

    Root::Ui::RateUs::RateUsUIController* AddRateUsWindow() {
        engine::GameObject* window = Spawn("RateUsWindow");
        // Deactivated before the component is added, so the controller joins an inactive object
        // and its button fields are filled before a test activates the window.
        window->SetActive(false);
        auto* rateUs = window->AddComponent<Root::Ui::RateUs::RateUsUIController>();
        rateUs->laterButton = Spawn("Later", window)->AddComponent<engine::Button>();
        rateUs->rateButton = Spawn("Rate", window)->AddComponent<engine::Button>();
        rateUs->closeButton = Spawn("Close", window)->AddComponent<engine::Button>();
        return rateUs;
    }

    // Looks the controller up again on each call, and gives null both when there is no canvas and
    // when the canvas has no such component below it.
    Brisel::Sdk::UI::Canvas::AutoAd::AutoAdUIController* Countdown() const {
        engine::Transform* canvas = Brisel::Sdk::UI::Canvas::Scripts::CommonPopUpManager::CanvasObject();
        return canvas ? canvas->gameObject().GetComponentInChildren<Brisel::Sdk::UI::Canvas::AutoAd::AutoAdUIController>()
                      : nullptr;
    }

    // An empty subType matches every subtype: with events A/x and A/y, EventCount("A") is 2 and
    // EventCount("A", "x") is 1.
    static int EventCount(const std::string& type, const std::string& subType = {}) {
        const auto events = Brisel::Sdk::MetricsManager::QueuedEvents();
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Brisel::Sdk::MetricEvent& e) {
            return e.Type == type && (subType.empty() || e.SubType == subType);
        }));
    }
    // Counts exact matches of the popup text over the whole test, so a second opening gives 2.
    int RateUsPopups() const { return static_cast<int>(std::count(popups.begin(), popups.end(), "Rate us")); }

    std::shared_ptr<ScriptedInterstitials> ads = std::make_shared<ScriptedInterstitials>();
    engine::GameObject* sdkUi = nullptr;
    std::vector<std::string> popups;
    int observer = 0;
};

}  // namespace adstest
