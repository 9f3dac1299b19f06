/*
 * Drives the mediation ads adapter through the AdsManager facade against a simulated ad package,
 * then checks the answers, telemetry events and log lines that come back. A test starts the
 * service, scripts what the package will do with a show, a load or a banner, makes the call, and
 * steps frames so that the scripted outcome can arrive. A script has to be set before the call
 * that uses it. Callback results and watch events gather in two fixture vectors that last for the
 * whole test.
 */
#include "Sdk/Ads/AdsManager.h"
#include "Sdk/Ads/Services/Mediation/MediationAdsController.h"
#include "Sdk/Ads/Services/Mediation/MediationAdsService.h"
#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Platform/AdMediation.h"
#include "Engine/Platform/SimulatedAdMediation.h"
#include "Engine/Platform/SimulatedApplication.h"
#include "tests/Sdk/SdkTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Brisel::Sdk::AdsManager;
using Brisel::Sdk::AdType;
using Brisel::Sdk::AdWatchResult;
using Brisel::Sdk::BannerPosition;
using Brisel::Sdk::MediationAdsController;
using Brisel::Sdk::MediationAdsService;
using Brisel::Sdk::MetricEvent;
using Brisel::Sdk::MetricsManager;
using engine::SimulatedAdMediation;
using Format = engine::AdMediation::Format;
using Outcome = SimulatedAdMediation::ShowScript::Outcome;

// The adapter over the simulated package, registered with the facade as the controller does.
class MediationAdsServiceTest : public sdktest::SdkTest {
protected:
    // The base set-up runs first. The cast is to a reference, so a different installed mediation
    // throws std::bad_cast here and does not leave a null pointer to be hit later.
    void SetUp() override {
        SdkTest::SetUp();
        sim = &dynamic_cast<SimulatedAdMediation&>(engine::AdMediation::Instance());
        AdsManager::AdWatchEvent().Subscribe([this](AdType type) { watchEvents.push_back(type); });
    }
    // Readiness is set before Init, and false leaves both full-screen formats unloaded for tests
    // that finish the loads themselves. The two frames at the end let the package's answer to Init
    // arrive, so tests begin with a settled service.
    void StartService(bool ready = true) {
        sim->SetReady(Format::Interstitial, ready);
        sim->SetReady(Format::Rewarded, ready);
        service = std::make_shared<MediationAdsService>();
        service->Init();
        AdsManager::SetService(service);
        Step(2);
    }
    // Appends and never overwrites, so comparing the whole vector catches a second answer or a
    // missing one as well as a wrong one.
    AdsManager::Callback Record() {
        return [this](AdWatchResult result) { results.push_back(result); };
    }
    // Copies the matching events in queue order. Reading takes nothing off the queue, so counts
    // add up over a whole test.
    static std::vector<MetricEvent> Events(const std::string& type) {
        std::vector<MetricEvent> out;
        for (const auto& e : MetricsManager::QueuedEvents())
            if (e.Type == type) out.push_back(e);
        return out;
    }
    // Android counts 160 dpi as 1 px per dp, so the dpi passed here sets the scale: 480 gives 480
    // / 160 = 3 px per dp.
    void UsePhone(float dpi) {
        engine::SimulatedApplication::Info phone;
        phone.platformName = "Android";
        phone.screenWidth = 1080;
        phone.screenHeight = 1920;
        phone.screenDpi = dpi;
        engine::Application::Install(std::make_unique<engine::SimulatedApplication>(phone));
    }

    // Borrowed from the engine's mediation instance, not owned by the fixture.
    SimulatedAdMediation* sim = nullptr;
    std::shared_ptr<MediationAdsService> service;
    std::vector<AdWatchResult> results;
    // Fed by the facade's event and not by the callback, so a test can check that a show raises it
    // even when the ad fails.
    std::vector<AdType> watchEvents;
};

// Calls Init directly, without StartService, to look at the state between the request and the
// package's answer.
TEST_F(MediationAdsServiceTest, InitSetsPrivacyWithoutAskingAndReportsTheOutcome) {
    service = std::make_shared<MediationAdsService>();
    EXPECT_FALSE(service->IsInitialized());
    service->Init();
    EXPECT_TRUE(service->IsInitialized());  // before the package answers
    EXPECT_EQ(Events("StartInitAdsService").at(0).SubType, "Mediation");
    EXPECT_TRUE(Events("SuccessInitAdsService").empty());
    const auto& options = sim->LastInitOptions();
    EXPECT_TRUE(options.privacy.doNotSell);
    EXPECT_TRUE(options.privacy.hasConsent);
    EXPECT_TRUE(options.privacy.interstitialWhenVideoCostLower);
    // Compared as an ordered vector, so the order in which the extras are passed matters here.
    EXPECT_EQ(options.extras, (std::vector<engine::AdMediation::NetworkExtra>{
                                  {"Facebook", "DataProcessingOptions", "LDU"}, {"Facebook", "AdvertiserTracking", "1"}}));
    // The start event was queued by Init itself; the success event needs these frames, because it
    // waits for the package's answer.
    Step(2);
    EXPECT_EQ(Events("SuccessInitAdsService").size(), 1u);
    EXPECT_EQ(Events("SuccessInitAdsService")[0].SubType, "Mediation");
}

TEST_F(MediationAdsServiceTest, AFailedPackageStartIsReportedAndTheAdapterAnswersNotReady) {
    sim->ScriptInitResult({false, "SimNet", "no config", "DE"});
    StartService();
    const auto failed = Events("FailInitAdsService");
    ASSERT_EQ(failed.size(), 1u);
    // Network carries the adapter's own name. The "SimNet" of the scripted result is not in the
    // event, while its error text and country are.
    EXPECT_EQ(failed[0].ParametersValue, R"({"Network":"Mediation","Error":"no config","Country":"DE"})");
    EXPECT_TRUE(AdsManager::IsInitialized());
    // StartService marked the format ready, yet the answer is false: a failed package start
    // outweighs the readiness of a format.
    EXPECT_FALSE(AdsManager::IsAdReady(AdType::Rewarded));
    // No frame is stepped before the check, so the AdNotReady answer has to arrive within the
    // call.
    AdsManager::Show(AdType::Rewarded, Record(), "Store");
    EXPECT_EQ(results, std::vector<AdWatchResult>{AdWatchResult::AdNotReady});
}

// One row of the outcome table. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct ShowCase {
    std::string name;
    AdType type;
    Outcome outcome;
    AdWatchResult expected;
};

// Joins the row parameter to the ads fixture, so the table runs with the same set-up and recorders
// as the single tests.
class MediationAdsShowTest : public MediationAdsServiceTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(MediationAdsShowTest, AnswersOnceWithTheResultOfTheAd) {
    const ShowCase& c = GetParam();
    StartService();
    const Format format = c.type == AdType::Rewarded ? Format::Rewarded : Format::Interstitial;
    // The ad opens after 1 frame and holds the screen for 30, so the 40 frames stepped below
    // outlast it. Revenue and error text are given in every row, whichever outcome uses them.
    sim->ScriptShow(format, {c.outcome, 1, 30, {"NetB", 1.5, "USD"}, "video broken"});
    AdsManager::Show(c.type, Record(), "Store");
    Step(40);
    EXPECT_EQ(results, std::vector<AdWatchResult>{c.expected});
    EXPECT_EQ(watchEvents, std::vector<AdType>{c.type});
    // The showing state has to end after a failed show too, not only after a closed ad.
    EXPECT_FALSE(service->IsShowing());
}

// Only a rewarded ad watched to its end answers Rewarded. An interstitial has no reward to give,
// so watched and closed early both answer Skipped, and a failure to show answers Failed for both
// types.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, MediationAdsShowTest,
    ::testing::Values(ShowCase{"RewardedWatchedThenClosed", AdType::Rewarded, Outcome::Watched, AdWatchResult::Rewarded},
                      ShowCase{"RewardedClosedEarly", AdType::Rewarded, Outcome::ClosedEarly, AdWatchResult::Skipped},
                      ShowCase{"InterstitialWatched", AdType::Interstitial, Outcome::Watched, AdWatchResult::Skipped},
                      ShowCase{"InterstitialClosedEarly", AdType::Interstitial, Outcome::ClosedEarly, AdWatchResult::Skipped},
                      ShowCase{"RewardedFailsToShow", AdType::Rewarded, Outcome::FailsToShow, AdWatchResult::Failed},
                      ShowCase{"InterstitialFailsToShow", AdType::Interstitial, Outcome::FailsToShow, AdWatchResult::Failed}),
    [](const auto& info) { return info.param.name; });

TEST_F(MediationAdsServiceTest, ShowReportsRevenueAndFailuresToTelemetry) {
    StartService();
    sim->ScriptShow(Format::Rewarded, {Outcome::Watched, 1, 5, {"NetB", 1.5, "USD"}, ""});
    AdsManager::Show(AdType::Rewarded, Record(), "Store");
    Step(10);
    const auto impressions = Events("AdImpression");
    ASSERT_EQ(impressions.size(), 1u);
    // The source, value and currency come from the scripted revenue {"NetB", 1.5, "USD"}. The
    // value is written as a JSON string, "1.5", not as a number.
    EXPECT_EQ(impressions[0].ParametersValue,
              R"({"ad_platform":"Mediation","ad_source":"NetB","ad_format":"REWARDED","value":"1.5","currency":"USD"})");

    sim->ScriptShow(Format::Interstitial, {Outcome::FailsToShow, 1, 5, {}, "video broken"});
    AdsManager::Show(AdType::Interstitial, Record(), "AutoAds");
    Step(3);
    const auto failed = Events("AdImpressionFailedToShow");
    ASSERT_EQ(failed.size(), 1u);
    // A failed show uses the short sub-type "Inter", while a failed load of the same type is
    // reported as "Interstitial". Whoever reads the events has to know both.
    EXPECT_EQ(failed[0].SubType, "Inter");
    EXPECT_EQ(failed[0].Value, "video broken");
    EXPECT_TRUE(logs.Contains("[MediationAdsService] Ad <Interstitial> failed to show, error: video broken"));
    EXPECT_EQ(results, (std::vector<AdWatchResult>{AdWatchResult::Rewarded, AdWatchResult::Failed}));
}

TEST_F(MediationAdsServiceTest, LoadsRaiseTheReadyEventAndFailedLoadsOnlyReport) {
    // Starting with nothing ready makes each FinishLoad below a real change from unloaded to
    // loaded.
    StartService(false);
    std::vector<AdType> ready;
    service->SubscribeOnAdReady([&](AdType type) { ready.push_back(type); });
    sim->FinishLoad(Format::Rewarded);
    sim->FinishLoad(Format::Interstitial);
    // The event is raised inside FinishLoad, with no frame between, and in the order in which the
    // loads finish.
    EXPECT_EQ(ready, (std::vector<AdType>{AdType::Rewarded, AdType::Interstitial}));
    EXPECT_TRUE(AdsManager::IsAdReady(AdType::Interstitial));

    // The interstitial was ready a moment ago, so this also checks that a failed load takes
    // readiness away. The code 3 becomes the text "ErrorCode3".
    sim->FailLoad(Format::Interstitial, 3);
    const auto failed = Events("AdImpressionFailedToLoad");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].SubType, "Interstitial");
    EXPECT_EQ(failed[0].Value, "ErrorCode3");
    EXPECT_TRUE(logs.Contains("[MediationAdsService] Ad <Interstitial> failed to load, error: ErrorCode3"));
    EXPECT_FALSE(AdsManager::IsAdReady(AdType::Interstitial));

    // A banner has no readiness to ask for.
    EXPECT_FALSE(service->IsAdReady(AdType::Banner));
    EXPECT_TRUE(logs.Contains("AdType <Banner> not supported"));
}

TEST_F(MediationAdsServiceTest, NoRetryWaitExpiresDuringAFullScreenAd) {
    StartService();
    // The ad holds the screen for 10 s, five times the retry wait.
    sim->ScriptShow(Format::Rewarded, {Outcome::Watched, 1, 600, {}, ""});
    AdsManager::ShowWithRepeat(AdType::Rewarded, Record(), "Store");
    // 605 frames outlast the 1 frame of delay and the 600 on screen. A retry wait that ran on
    // during the ad would have ended by now and shown itself as an answer or a second show.
    Step(605);
    EXPECT_EQ(sim->ShowCalls().size(), 1u);
    EXPECT_EQ(results, std::vector<AdWatchResult>{});  // answered when the wait ends in play time
    // Just over the 2 s retry wait. The result was already known, so the end of the wait delivers
    // it and does not show the ad again.
    StepSeconds(2.1);
    EXPECT_EQ(sim->ShowCalls().size(), 1u);
    EXPECT_EQ(results, std::vector<AdWatchResult>{AdWatchResult::Rewarded});
    EXPECT_EQ(watchEvents, std::vector<AdType>{AdType::Rewarded});
}

TEST_F(MediationAdsServiceTest, AWatchedRewardOfAnAdThatOpensLateIsNotLostToARetry) {
    StartService();
    sim->ScriptShow(Format::Rewarded, {Outcome::Watched, 180, 60, {}, "", false});  // opens after 3 s of play
    AdsManager::ShowWithRepeat(AdType::Rewarded, Record(), "Store");
    // The ad opens at 3 s, later than the 2 s retry wait, and stays for 60 frames or 1 s. Eight
    // seconds leave time for a wrong second show to appear in the call list.
    StepSeconds(8);
    EXPECT_EQ(sim->ShowCalls().size(), 1u);
    EXPECT_EQ(results, std::vector<AdWatchResult>{AdWatchResult::Rewarded});
    EXPECT_TRUE(Events("AdNotReadyAfterAllTries").empty());
}

TEST_F(MediationAdsServiceTest, BannerIsMadeOnceShownHiddenAndRemade) {
    StartService();
    EXPECT_EQ(AdsManager::GetBannerRect(), engine::Rect{});
    AdsManager::HideBanner();  // no banner yet: nothing
    AdsManager::ShowBanner();
    EXPECT_TRUE(sim->HasBanner());
    // The banner counts as visible at once; its load result comes with the frames stepped below.
    EXPECT_TRUE(sim->IsBannerVisible());
    Step(2);
    EXPECT_TRUE(logs.Contains("[MediationAdsService] Banner Ad Loaded"));
    EXPECT_EQ(Events("AdImpression").at(0).ParametersValue.find(R"("ad_format":"BANNER")") != std::string::npos, true);

    AdsManager::HideBanner();
    EXPECT_FALSE(sim->IsBannerVisible());
    AdsManager::ShowBanner();
    EXPECT_TRUE(sim->IsBannerVisible());
    // Hiding and showing reuse the banner and do not start the package again.
    EXPECT_EQ(sim->InitializeCalls(), 1);

    // Scripted before the refresh, since the refresh starts the new load. The 7 comes back as
    // "ErrorCode7".
    sim->ScriptBanner({false, 7, 1});
    AdsManager::RefreshBanner();
    Step(2);
    // A failed load leaves the remade banner in place.
    EXPECT_TRUE(sim->HasBanner());
    const auto failed = Events("AdImpressionFailedToLoad");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].SubType, "Banner");
    EXPECT_EQ(failed[0].Value, "ErrorCode7");
    EXPECT_TRUE(logs.Contains("[AdMediation] DestroyBanner()"));

    // The click lands on the remade banner, so its callbacks must still reach the service after a
    // refresh.
    sim->ClickBanner();
    EXPECT_TRUE(logs.Contains("[MediationAdsService] Banner Ad clicked"));
}

TEST_F(MediationAdsServiceTest, BannerPositionTakesThePointInDpOverTheAnchor) {
    UsePhone(480);  // 3 px per dp
    StartService();
    // Before a banner exists the position is dropped, not kept for later.
    AdsManager::SetBannerPosition(BannerPosition::Up, std::nullopt);
    EXPECT_TRUE(logs.Contains("SetBannerPosition ignored, current banner is null"));
    AdsManager::ShowBanner();
    AdsManager::SetBannerPosition(std::nullopt, std::nullopt);
    EXPECT_TRUE(logs.Contains("SetBannerPosition ignored, position type and position null"));

    AdsManager::SetBannerPosition(BannerPosition::Up, std::nullopt);
    // The expected height of 150 px is 50 dp at 3 px per dp, and the width is the full screen.
    EXPECT_EQ(AdsManager::GetBannerRect(), (engine::Rect{0, 0, 1080, 150}));
    AdsManager::SetBannerPosition(BannerPosition::Bottom, std::nullopt);
    EXPECT_EQ(AdsManager::GetBannerRect(), (engine::Rect{0, 1920 - 150, 1080, 150}));
    // (301, 605) px is (100.33, 201.67) dp, truncated to (100, 201) dp = (300, 603) px.
    AdsManager::SetBannerPosition(BannerPosition::Up, engine::Vector2{301, 605});
    EXPECT_EQ(AdsManager::GetBannerRect(), (engine::Rect{300, 603, 1080, 150}));
    EXPECT_TRUE(logs.Contains("[AdMediation] SetBannerPoint(100, 201)"));
    // The two ignored calls above are logged below error level.
    EXPECT_TRUE(logs.Errors().empty());
}

// The controller makes and registers its own service, so StartService is not used. The second one,
// as after a scene change, must find the service registered and leave the package alone.
TEST_F(MediationAdsServiceTest, TheControllerRegistersTheServiceOncePerProcess) {
    Brisel::Sdk::BriselSdkManager::SetIsInitialized(true);
    auto* first = Spawn("Ads")->AddComponent<MediationAdsController>();
    Step();
    EXPECT_TRUE(AdsManager::IsInitialized());
    EXPECT_TRUE(first->IsAtTrackingPassed());
    Spawn("AdsInTheNextScene")->AddComponent<MediationAdsController>();
    Step();
    EXPECT_EQ(sim->InitializeCalls(), 1);
    EXPECT_EQ(Events("StartInitAdsService").size(), 1u);
}

}  // namespace
