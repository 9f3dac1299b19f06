/*
 * Checks how ad requests are shown, retried, answered and measured, using a scripted service in
 * place of a real one. A request goes through AdsManager to the service's Show, and the answer
 * comes back through a callback that the fixture records with its scaled time. With repeats, an
 * attempt is followed by a 2 s wait, and an answer is passed on when that wait ends. Stepping
 * frames drives the waits, so the tests place their checks just before and after a wait's end. The
 * last tests cover banner calls and the errors reported when no service is set.
 */
#include "Sdk/Ads/AdsManager.h"
#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Core/Time.h"
#include "Engine/Tasks/CancellationTokenSource.h"
#include "tests/Sdk/SdkTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Brisel::Sdk::AdsManager;
using Brisel::Sdk::AdType;
using Brisel::Sdk::AdWatchResult;
using Brisel::Sdk::BannerPosition;
using Brisel::Sdk::IAdsService;
using Brisel::Sdk::MetricEvent;
using Brisel::Sdk::MetricsManager;

// A service whose answers the test sets: an immediate result, or an accepted show (one creative,
// used up) that answers when the test says so. A new show replaces a pending callback, as the
// mediation adapter does.
class ScriptedAdsService : public IAdsService {
public:
    // Stays set after a show, so every later Show gets the same answer, and it wins over ready
    // when both are set.
    std::optional<AdWatchResult> immediate;  // answered inside Show
    bool ready = false;                      // accepts the next show and answers later
    int shows = 0;

    // Takes the callback out and clears the slot before calling it. A callback that starts a new
    // show can then store its own without losing it, and IsShowing is already false inside the
    // call. Without a pending show nothing happens, so a second answer is ignored.
    void Answer(AdWatchResult result) {
        if (!pending) return;
        Callback callback = std::move(pending);
        pending = nullptr;
        callback(result);
    }

    // Keeps no handler and sends no ready signal, so further attempts in these tests come from the
    // waits alone.
    int SubscribeOnAdReady(ReadyHandler) override { return 0; }
    void UnsubscribeOnAdReady(int) override {}
    void Show(AdType, Callback callback) override {
        ++shows;
        // Stored before any answer, because Answer calls what is stored here. A callback still
        // pending from an earlier show is dropped without being called.
        pending = std::move(callback);
        if (immediate) return Answer(*immediate);
        // The creative is used up: the show stays pending until the test calls Answer, and the
        // next Show finds nothing ready.
        if (ready) {
            ready = false;
            return;
        }
        Answer(AdWatchResult::AdNotReady);
    }
    bool IsAdReady(AdType) override { return ready || immediate.has_value(); }
    bool IsInitialized() override { return true; }
    void ShowBanner() override { ++bannerCalls; }
    void HideBanner() override { ++bannerCalls; }
    void RefreshBanner() override { ++bannerCalls; }
    void SetBannerPosition(std::optional<BannerPosition>, std::optional<engine::Vector2>) override { ++bannerCalls; }
    engine::Rect GetBannerRect() override { return {1, 2, 3, 4}; }
    // A show counts as running for as long as its callback is unanswered.
    bool IsShowing() override { return static_cast<bool>(pending); }

    // Shared by the show, hide, refresh and position calls; GetBannerRect does not add to it.
    int bannerCalls = 0;
    Callback pending;
};

class AdsManagerTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        AdsManager::AdWatchEvent().Subscribe([this](AdType type) { watchEvents.push_back(type); });
    }
    void TearDown() override {
        // The time scale is global, so a test that froze time must not leave it frozen for the
        // next one.
        engine::Time::SetTimeScale(1.0f);
        SdkTest::TearDown();
    }
    // Returns the service that was registered, so a test can go on scripting it between steps.
    std::shared_ptr<ScriptedAdsService> UseService() {
        auto service = std::make_shared<ScriptedAdsService>();
        AdsManager::SetService(service);
        return service;
    }
    // Adds to both lists together, so answeredAt[i] is the time of results[i].
    AdsManager::Callback Record() {
        return [this](AdWatchResult result) {
            results.push_back(result);
            answeredAt.push_back(engine::Time::time());
        };
    }
    // Returns copies in queue order, which lets tests check the first or last event of a type.
    static std::vector<MetricEvent> Events(const std::string& type) {
        std::vector<MetricEvent> out;
        for (const auto& e : MetricsManager::QueuedEvents())
            if (e.Type == type) out.push_back(e);
        return out;
    }

    std::vector<AdWatchResult> results;
    std::vector<double> answeredAt;  // scaled seconds
    std::vector<AdType> watchEvents;
};

TEST_F(AdsManagerTest, AnAdReadyAtOnceShowsOnceAndAnswersOnce) {
    auto service = UseService();
    service->immediate = AdWatchResult::Rewarded;
    AdsManager::ShowWithRepeat(AdType::Rewarded, Record(), "ExtendInventory");
    // 15 s is longer than the full 12 s of repeats, so a stray second attempt or answer would be
    // seen.
    StepSeconds(15);

    EXPECT_EQ(service->shows, 1);
    EXPECT_EQ(results, std::vector<AdWatchResult>{AdWatchResult::Rewarded});
    EXPECT_EQ(watchEvents, std::vector<AdType>{AdType::Rewarded});
    const auto showAd = Events("ShowAd");
    ASSERT_EQ(showAd.size(), 1u);
    EXPECT_EQ(showAd[0].SubType, "Rewarded");
    EXPECT_EQ(showAd[0].Value, "ExtendInventory");
    EXPECT_TRUE(Events("AdNotReadyAfterAllTries").empty());
}

TEST_F(AdsManagerTest, AResultArrivingDuringTheFirstWaitIsAnsweredWhenTheWaitEnds) {
    auto service = UseService();
    service->ready = true;
    AdsManager::ShowWithRepeat(AdType::Interstitial, Record(), "AutoAds");
    StepSeconds(1);
    service->Answer(AdWatchResult::Skipped);
    // The service has answered at 1 s, but the caller must not hear of it until the wait ends at 2
    // s.
    EXPECT_TRUE(results.empty());
    StepSeconds(1.1);

    EXPECT_EQ(service->shows, 1);
    ASSERT_EQ(results, std::vector<AdWatchResult>{AdWatchResult::Skipped});
    // The tolerance allows for the wait ending on a frame and not at exactly 2 s.
    EXPECT_NEAR(answeredAt[0], 2.0, 0.02);
    EXPECT_EQ(watchEvents, std::vector<AdType>{AdType::Interstitial});
}

TEST_F(AdsManagerTest, NoAdEverReadyMakesSixAttemptsOverTwelveSecondsThenAnswersNotReady) {
    auto service = UseService();
    AdsManager::ShowWithRepeat(AdType::Rewarded, Record(), "Store");
    // Attempts fall at 0, 2, 4, 6, 8 and 10 s. At 11.9 s all six are made, but the last wait runs
    // until 12 s, so there is no answer yet.
    StepSeconds(11.9);
    EXPECT_EQ(service->shows, 6);
    EXPECT_TRUE(results.empty());
    StepSeconds(0.2);

    ASSERT_EQ(results, std::vector<AdWatchResult>{AdWatchResult::AdNotReady});
    EXPECT_NEAR(answeredAt[0], 12.0, 0.02);
    EXPECT_EQ(service->shows, 6);
    EXPECT_TRUE(watchEvents.empty());
    const auto exhausted = Events("AdNotReadyAfterAllTries");
    ASSERT_EQ(exhausted.size(), 1u);
    EXPECT_EQ(exhausted[0].SubType, "Rewarded");
    EXPECT_EQ(exhausted[0].Value, "Store");
    // The event is sent once per request, not once for each of the six attempts.
    EXPECT_EQ(Events("ShowAd").size(), 1u);
}

TEST_F(AdsManagerTest, NoTryCountsMakesOneAttemptAndOneWait) {
    auto service = UseService();
    // The last two arguments are the wait in seconds and the try count. With a count of 0 the
    // attempt at 0 s is still made, and its wait still delays the answer to 2 s.
    AdsManager::ShowWithRepeat(AdType::Rewarded, Record(), "Store", {}, 2.0, 0);
    StepSeconds(5);
    EXPECT_EQ(service->shows, 1);
    ASSERT_EQ(results, std::vector<AdWatchResult>{AdWatchResult::AdNotReady});
    EXPECT_NEAR(answeredAt[0], 2.0, 0.02);
}

TEST_F(AdsManagerTest, CancellingDuringTheThirdWaitEndsSilentlyWhenThatWaitEnds) {
    auto service = UseService();
    engine::CancellationTokenSource source;
    AdsManager::ShowWithRepeat(AdType::Rewarded, Record(), "Store", source.Token());
    StepSeconds(5);  // the third wait runs from 4 s to 6 s
    // The attempts at 0, 2 and 4 s have been made.
    EXPECT_EQ(service->shows, 3);
    source.Cancel();
    // Runs well past 12 s, where the remaining attempts and the final answer would have come. A
    // cancelled request gives its caller no answer at all, not even AdNotReady.
    StepSeconds(20);

    EXPECT_EQ(service->shows, 3);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(watchEvents.empty());
    EXPECT_TRUE(Events("AdNotReadyAfterAllTries").empty());
}

TEST_F(AdsManagerTest, WaitsStandStillAtTimeScaleZero) {
    auto service = UseService();
    AdsManager::ShowWithRepeat(AdType::Rewarded, Record(), "Store");
    engine::Time::SetTimeScale(0.0f);
    // The first attempt was made inside ShowWithRepeat, before time was frozen, so it is the one
    // show counted here.
    StepSeconds(30);
    EXPECT_EQ(service->shows, 1);
    engine::Time::SetTimeScale(1.0f);
    // The 30 frozen seconds count for nothing: the whole 12 s of waits still has to pass.
    StepSeconds(12.1);
    EXPECT_EQ(service->shows, 6);
    EXPECT_EQ(results, std::vector<AdWatchResult>{AdWatchResult::AdNotReady});
}

TEST_F(AdsManagerTest, AnAdStillShowingAtTheEndOfAWaitIsNotReplacedByAnotherAttempt) {
    auto service = UseService();
    service->ready = true;
    AdsManager::ShowWithRepeat(AdType::Rewarded, Record(), "Store");
    StepSeconds(30);  // the answer is late: every wait has long ended
    // Another Show would replace the pending callback, and the reward for the ad on screen would
    // be lost.
    EXPECT_EQ(service->shows, 1);
    EXPECT_TRUE(results.empty());

    service->Answer(AdWatchResult::Rewarded);
    // All waits are long over, so one frame is enough for the late answer to reach the caller.
    Step();
    EXPECT_EQ(results, std::vector<AdWatchResult>{AdWatchResult::Rewarded});
    EXPECT_EQ(watchEvents, std::vector<AdType>{AdType::Rewarded});
    EXPECT_EQ(service->shows, 1);
}

TEST_F(AdsManagerTest, OneShowRaisesTheEventForRealResultsOnly) {
    auto service = UseService();
    // The service has nothing ready and answers AdNotReady inside the call, which must not raise
    // the watch event.
    AdsManager::Show(AdType::Rewarded, Record(), "Store");
    service->immediate = AdWatchResult::Failed;
    AdsManager::Show(AdType::Interstitial, Record(), "AutoAds");

    EXPECT_EQ(results, (std::vector<AdWatchResult>{AdWatchResult::AdNotReady, AdWatchResult::Failed}));
    // Failed counts as a real result, so it raises the event; AdNotReady does not. Both requests
    // still send ShowAd.
    EXPECT_EQ(watchEvents, std::vector<AdType>{AdType::Interstitial});
    EXPECT_EQ(Events("ShowAd").size(), 2u);
}

TEST_F(AdsManagerTest, WithoutAServiceShowsFailAtOnceAndBannerCallsAreReported) {
    AdsManager::Show(AdType::Rewarded, Record(), "Store");
    AdsManager::ShowWithRepeat(AdType::Interstitial, Record(), "AutoAds");
    // No frame has been stepped, so the repeating request also fails at once, without a wait or a
    // retry.
    EXPECT_EQ(results, (std::vector<AdWatchResult>{AdWatchResult::Failed, AdWatchResult::Failed}));
    EXPECT_TRUE(watchEvents.empty());
    EXPECT_TRUE(Events("ShowAd").empty());
    const auto errors = Events("Error");
    // One error for each of the two requests.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].SubType, "AdsService is null, video will be skipped. Call SetService before use.");
    EXPECT_EQ(logs.Count("[AdsManager] AdsService is null, video will be skipped."), 2);
    EXPECT_FALSE(AdsManager::IsInitialized());
    EXPECT_FALSE(AdsManager::IsAdReady(AdType::Rewarded));

    AdsManager::ShowBanner();
    EXPECT_EQ(Events("Error").back().SubType, "AdsService is null, banner will be skipped. Call SetService before use.");
    AdsManager::HideBanner();
    AdsManager::RefreshBanner();
    // Two errors from the requests and one from ShowBanner make 3, so hiding and refreshing
    // without a service log no error.
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 3);
    AdsManager::SetBannerPosition(BannerPosition::Up, std::nullopt);
    EXPECT_EQ(AdsManager::GetBannerRect(), engine::Rect{});
    // Setting the position and asking for the rectangle add one error each, 3 + 2 = 5, and the
    // rectangle falls back to an empty one.
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 5);
    EXPECT_TRUE(logs.Contains("[AdsManager] AdsService is null, banner position will be skipped."));
}

TEST_F(AdsManagerTest, BannerCallsReachTheRegisteredService) {
    auto service = UseService();
    AdsManager::ShowBanner();
    AdsManager::HideBanner();
    AdsManager::RefreshBanner();
    AdsManager::SetBannerPosition(std::nullopt, engine::Vector2{1, 2});
    // One for each of the four calls above, including a position given as a vector with no preset.
    EXPECT_EQ(service->bannerCalls, 4);
    EXPECT_EQ(AdsManager::GetBannerRect(), (engine::Rect{1, 2, 3, 4}));
    EXPECT_FALSE(AdsManager::NeedShowAtTrackingPopUp());
    EXPECT_TRUE(logs.Errors().empty());
}

}  // namespace
