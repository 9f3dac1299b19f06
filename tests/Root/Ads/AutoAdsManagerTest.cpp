/*
 * Checks when automatic ads and the rating prompt appear, by moving a simulated clock frame by
 * frame and asking the schedule at chosen moments. The schedule starts at its first use, not at
 * launch, so many tests make one early call just to fix that start and then step to a time
 * measured from it. An ad goes through a countdown before it is shown, and its answer decides
 * whether the schedule moves on. The expected numbers assume quarter-second frames: a limit is
 * tested one frame short, then exactly on it.
 */
#include "Root/Ads/AutoAdsManager.h"

#include "Root/Ads/AdsInitiatorController.h"
#include "Root/Train/Scripts/TrainManager.h"
#include "Root/Ui/RateUs/RateUsUIController.h"
#include "Sdk/Rating/RateUsManager.h"

#include "Engine/Core/Time.h"
#include "Engine/Platform/SimulatedApplication.h"
#include "Engine/Platform/SimulatedUrlOpener.h"
#include "Engine/Platform/WallClock.h"
#include "tests/Host/CaseName.h"
#include "tests/Root/Ads/AutoAdsTestScene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using adstest::AdWatchResult;
using Root::Ads::AdsInitiatorController;
using Root::Ads::AutoAdsManager;
using Root::Train::Scripts::TrainManager;
using Root::Ui::RateUs::RateUsUIController;
using namespace std::chrono_literals;

// The tutorial counts as finished by default, and tests about it switch that off after set-up. The
// time scale is global, so teardown restores it even when a test stops early.
class AutoAdsManagerTest : public adstest::AutoAdsSceneTest {
protected:
    void SetUp() override {
        AutoAdsSceneTest::SetUp();
        TrainManager::SetIsTrainEnded(true);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        AutoAdsSceneTest::TearDown();
    }
    // Seconds on the wall clock since the schedule's first use.
    double SinceInit() const {
        // InitDate has to be set by a first use of the schedule before this difference means
        // anything.
        return std::chrono::duration<double>(engine::WallClock::UtcNow() - AutoAdsManager::InitDate()).count();
    }
    // Steps until `seconds` have passed since the first use.
    void StepToSinceInit(double seconds) { StepSeconds(seconds - SinceInit()); }
    // The countdown runs its 2 s, then the ad answers.
    void FinishCountdown() { StepSeconds(2.25); }
    // Changes the installed simulator through a reference, so the application sees the new values
    // at once. The identifier returns in the store link that the rating test expects.
    void UsePhone() {
        auto& info = dynamic_cast<engine::SimulatedApplication&>(engine::Application::Instance()).Configure();
        info.platformName = "Android";
        info.identifier = "com.brisel.shipwreck";
    }
};

// The ticker runs for ten minutes, well past both the 15 s prompt and 90 s ad limits, so only the
// unfinished tutorial can be holding them back.
TEST_F(AutoAdsManagerTest, TicksDuringTheTutorialShowNeitherAdsNorThePrompt) {
    TrainManager::SetIsTrainEnded(false);
    AddRateUsWindow();
    Spawn("Ads")->AddComponent<AdsInitiatorController>();
    StepSeconds(600);

    EXPECT_EQ(RateUsPopups(), 0);
    EXPECT_EQ(Countdown(), nullptr);
    EXPECT_EQ(EventCount("ShowAd"), 0);
    EXPECT_EQ(ads->shows, 0);
    // The first tick still fixed the start of the schedule.
    EXPECT_NEAR(SinceInit(), 600 - 35.25, 0.5);
    EXPECT_FALSE(AutoAdsManager::IsAdReady());
}

TEST_F(AutoAdsManagerTest, TheFirstAdNeeds90sSinceFirstUseAndTheNext110sSinceIt) {
    Brisel::Sdk::RateUsManager::SetRated();  // no prompt in the way
    AddRateUsWindow();

    AutoAdsManager::ShowInterstitial("AdsInitiatorController");  // first use: 0 s passed
    EXPECT_EQ(Countdown(), nullptr);
    StepToSinceInit(89.75);
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    EXPECT_EQ(Countdown(), nullptr);

    StepToSinceInit(90);
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    ASSERT_NE(Countdown(), nullptr);
    EXPECT_EQ(ads->shows, 0);  // the ad waits for the countdown
    FinishCountdown();
    EXPECT_EQ(Countdown(), nullptr);
    EXPECT_EQ(ads->shows, 1);
    const auto events = Brisel::Sdk::MetricsManager::QueuedEvents();
    ASSERT_EQ(EventCount("ShowAd", "Interstitial"), 1);
    for (const auto& e : events)
        if (e.Type == "ShowAd") {
            // The event carries the name the caller passed in, which tells who asked for the ad.
            EXPECT_EQ(e.Value, "AdsInitiatorController");
        }
    ASSERT_TRUE(AutoAdsManager::LastShowDate().has_value());
    const auto firstAd = *AutoAdsManager::LastShowDate();

    // Part of the gap has already passed since the ad was recorded, so only the rest is stepped,
    // stopping one frame short of 110 s.
    StepSeconds(109.75 - std::chrono::duration<double>(engine::WallClock::UtcNow() - firstAd).count());
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    EXPECT_EQ(Countdown(), nullptr);
    Step();  // 110 s since the first ad
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    ASSERT_NE(Countdown(), nullptr);
    FinishCountdown();
    EXPECT_EQ(ads->shows, 2);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The first tick starts the schedule, so tick n comes (n - 1) * 35.25 s after it. Tick 3 is at
// 70.5 s, too early for 90; tick 4 is at 105.75 s and opens the ad. Tick 7 at 211.5 s is still
// under 110 s after that ad, so the second waits for tick 8.
TEST_F(AutoAdsManagerTest, TheTickerShowsTheFirstAdAtItsFourthTickAndTheSecondAtItsEighth) {
    Brisel::Sdk::RateUsManager::SetRated();
    AddRateUsWindow();
    Spawn("Ads")->AddComponent<AdsInitiatorController>();
    // A tick is the first frame beyond 35 s of play; an ad's countdown opens in its tick's frame.
    std::vector<int> adTicks;
    int tick = 0;
    float previous = 0.0f;
    for (int frame = 0; frame < 1300; ++frame) {  // nine ticks of 35.25 s
        Step();
        // Despite its name, TimeLeft counts up and returns to zero at a tick, so a drop from the
        // previous frame marks one.
        if (AdsInitiatorController::TimeLeft() < previous) {
            ++tick;
            if (Countdown()) adTicks.push_back(tick);
        }
        previous = AdsInitiatorController::TimeLeft();
    }
    EXPECT_EQ(tick, 9);
    EXPECT_EQ(adTicks, (std::vector<int>{4, 8}));
}

struct ResultCase {
    const char* name;
    AdWatchResult result;
    // Whether this answer uses up the ad's turn, which records a show date and widens the gap.
    bool counts;
};

class AutoAdsResultTest : public AutoAdsManagerTest, public ::testing::WithParamInterface<ResultCase> {};

// Even a failed ad delays the next one; only an ad that was never ready leaves the schedule
// untouched, so it may be tried again at once.
TEST_P(AutoAdsResultTest, AnyAnswerButNotReadyCountsAsShown) {
    const ResultCase& c = GetParam();
    Brisel::Sdk::RateUsManager::SetRated();
    AddRateUsWindow();
    ads->result = c.result;
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    StepToSinceInit(90);
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    ASSERT_NE(Countdown(), nullptr);
    FinishCountdown();
    StepSeconds(12.5);  // a never-ready ad runs out of its six attempts

    if (c.counts) {
        EXPECT_EQ(ads->shows, 1);
        ASSERT_TRUE(AutoAdsManager::LastShowDate().has_value());
        // One counted ad moves the gap from 90 to 90 + 20 = 110 s, so the immediate second request
        // below is refused.
        EXPECT_DOUBLE_EQ(AutoAdsManager::MinDelayBetweenShow().count(), 110.0);
        AutoAdsManager::ShowInterstitial("AdsInitiatorController");
        EXPECT_EQ(Countdown(), nullptr);
    } else {
        // Each attempt counts as a show in the fake, so one request gives six shows but a single
        // event once the attempts run out.
        EXPECT_EQ(ads->shows, 6);
        EXPECT_EQ(EventCount("AdNotReadyAfterAllTries", "Interstitial"), 1);
        EXPECT_FALSE(AutoAdsManager::LastShowDate().has_value());
        EXPECT_DOUBLE_EQ(AutoAdsManager::MinDelayBetweenShow().count(), 90.0);
        AutoAdsManager::ShowInterstitial("AdsInitiatorController");  // the schedule still says now
        EXPECT_NE(Countdown(), nullptr);
    }
}

// The index keeps the names unique, giving for example "0_Skipped" and "3_AdNotReady".
INSTANTIATE_TEST_SUITE_P(Results, AutoAdsResultTest,
                         ::testing::Values(ResultCase{"Skipped", AdWatchResult::Skipped, true},
                                           ResultCase{"Rewarded", AdWatchResult::Rewarded, true},
                                           ResultCase{"Failed", AdWatchResult::Failed, true},
                                           ResultCase{"AdNotReady", AdWatchResult::AdNotReady, false}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// Feeds answers straight to the schedule, without frames or countdowns. From 90 the gap reaches
// 170 after four ads; the fifth would make 190 and is held at 180, where it stays.
TEST_F(AutoAdsManagerTest, TheGapGrowsBy20sPerAdUpTo180s) {
    std::vector<double> gaps;
    for (int ad = 0; ad < 7; ++ad) {
        AutoAdsManager::OnAdResult(AdWatchResult::Skipped);
        gaps.push_back(AutoAdsManager::MinDelayBetweenShow().count());
    }
    EXPECT_EQ(gaps, (std::vector<double>{110, 130, 150, 170, 180, 180, 180}));
}

// Readiness is checked before the countdown opens, so the player does not wait for an ad that
// cannot come. The turn is not used up: once an ad is ready, the next call opens the countdown
// with no further delay.
TEST_F(AutoAdsManagerTest, NoInterstitialReadyShowsNothingAndLeavesTheSchedule) {
    Brisel::Sdk::RateUsManager::SetRated();
    AddRateUsWindow();
    ads->ready = false;
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    StepToSinceInit(200);
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    EXPECT_EQ(Countdown(), nullptr);
    EXPECT_EQ(EventCount("ShowAd"), 0);
    ads->ready = true;  // the next chance is the next tick
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    EXPECT_NE(Countdown(), nullptr);
}

// This entry point ignores the tutorial flag, unlike the ticker's. The moment message appears only
// when the prompt is due, while the plain call is logged each time.
TEST_F(AutoAdsManagerTest, TheTutorialsPromptWaits15sSinceFirstUseWhateverTheTutorialState) {
    TrainManager::SetIsTrainEnded(false);
    RateUsUIController* window = AddRateUsWindow();
    AutoAdsManager::ShowRateUs();  // first use
    EXPECT_TRUE(logs.Contains("ShowRateUs"));
    StepToSinceInit(14.75);
    AutoAdsManager::ShowRateUs();
    EXPECT_EQ(RateUsPopups(), 0);
    EXPECT_FALSE(logs.Contains("Is rate us moment"));
    EXPECT_FALSE(window->gameObject().activeSelf());

    StepToSinceInit(15);
    AutoAdsManager::ShowRateUs();
    EXPECT_EQ(RateUsPopups(), 1);
    EXPECT_TRUE(logs.Contains("Is rate us moment"));
    EXPECT_TRUE(window->gameObject().activeSelf());
    // Exact equality works because the simulated clock does not move between frames.
    EXPECT_EQ(RateUsUIController::LastShowDate(), engine::WallClock::UtcNow());
}

// Closing the window by either the later or the close button only postpones the prompt; the rate
// button ends it for good.
TEST_F(AutoAdsManagerTest, ThePromptComesBackAfter500sUntilThePlayerRates) {
    UsePhone();
    ads->ready = false;  // only the prompt at these ticks
    RateUsUIController* window = AddRateUsWindow();
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    StepToSinceInit(15);
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    ASSERT_EQ(RateUsPopups(), 1);
    Step();
    window->laterButton->Press();
    EXPECT_FALSE(window->gameObject().activeSelf());

    // Copied before the next prompt overwrites it, so the 500 s are measured from the first
    // showing.
    const auto shownAt = RateUsUIController::LastShowDate();
    auto sinceShown = [&] { return std::chrono::duration<double>(engine::WallClock::UtcNow() - shownAt).count(); };
    // Stops at 499.75 s, where the prompt must stay away; the single frame that follows reaches
    // 500 s.
    StepSeconds(499.75 - sinceShown());
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    EXPECT_EQ(RateUsPopups(), 1);
    Step();
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    ASSERT_EQ(RateUsPopups(), 2);
    Step();
    window->closeButton->Press();
    EXPECT_FALSE(window->gameObject().activeSelf());

    StepSeconds(500);
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    ASSERT_EQ(RateUsPopups(), 3);
    Step();
    window->rateButton->Press();
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_EQ(dynamic_cast<engine::SimulatedUrlOpener&>(engine::UrlOpener::Instance()).Opened(),
              std::vector<std::string>{"market://details?id=com.brisel.shipwreck"});

    // Both entry points are tried after each further wait, so neither may bring the prompt back
    // once the player has rated.
    for (int later = 0; later < 3; ++later) {
        StepSeconds(500);
        AutoAdsManager::ShowInterstitial("AdsInitiatorController");
        AutoAdsManager::ShowRateUs();
    }
    EXPECT_EQ(RateUsPopups(), 3);
}

// At 90 s the prompt and the ad are both due. One call shows only one of them, with the prompt
// first; a frame later the prompt is no longer due and the ad gets its turn.
TEST_F(AutoAdsManagerTest, ThePromptTakesTheTickAndTheAdComesAtTheNext) {
    AddRateUsWindow();
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    StepToSinceInit(90);
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    EXPECT_EQ(RateUsPopups(), 1);
    EXPECT_EQ(Countdown(), nullptr);
    Step();
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    EXPECT_NE(Countdown(), nullptr);
    EXPECT_EQ(RateUsPopups(), 1);
}

// A missing window is logged as information, not as an error, and does not take the ad's turn.
TEST_F(AutoAdsManagerTest, ASceneWithoutTheWindowSaysSoAndStillShowsTheAd) {
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    StepToSinceInit(90);
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    EXPECT_TRUE(logs.Contains("No rate us, RateUsUIController.HasReference is false"));
    EXPECT_EQ(RateUsPopups(), 0);
    EXPECT_NE(Countdown(), nullptr);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The failure happens while the countdown opens, before an ad is requested. It must show up once
// in the log and once in the metrics, and leave no show date, so the turn is not lost.
TEST_F(AutoAdsManagerTest, ACountdownThatCannotOpenIsReportedAndLeavesTheSchedule) {
    Brisel::Sdk::RateUsManager::SetRated();
    AddRateUsWindow();
    engine::Destroy(sdkUi);  // no SDK canvas in this scene
    Step();
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    StepToSinceInit(90);
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
    FinishCountdown();

    const auto errors = logs.Errors();
    // Fatal, because the checks below read the first element.
    ASSERT_EQ(errors.size(), 1u) << logs.Dump();
    EXPECT_NE(errors[0].find("[AutoAds]"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("You need SetCanvas before user CommonPopUpManager"), std::string::npos) << errors[0];
    ASSERT_EQ(EventCount("Error", "Error while show auto ad: You need SetCanvas before user CommonPopUpManager"), 1);
    EXPECT_EQ(EventCount("ShowAd"), 0);
    EXPECT_FALSE(AutoAdsManager::LastShowDate().has_value());
}

// The count is shared by successive tickers: the one in the second scene goes on from 20 s instead
// of starting again.
TEST_F(AutoAdsManagerTest, TheTickCountsScaledPlayAcrossScenes) {
    TrainManager::SetIsTrainEnded(false);
    Spawn("Ads")->AddComponent<AdsInitiatorController>();
    StepSeconds(20);
    EXPECT_NEAR(AdsInitiatorController::TimeLeft(), 20.0f, 0.01f);

    NewScene("OfficeScene");
    Spawn("Ads")->AddComponent<AdsInitiatorController>();
    // With the scale at zero the frames still run, but a minute of them adds nothing to the count.
    engine::Time::SetTimeScale(0.0f);
    StepSeconds(60);
    EXPECT_NEAR(AdsInitiatorController::TimeLeft(), 20.0f, 0.01f);
    engine::Time::SetTimeScale(1.0f);
    // 20 + 15 gives exactly 35 s, which is not yet a tick: the limit has to be exceeded, so the
    // next frame fires it and the count returns to zero.
    StepSeconds(15);
    EXPECT_NEAR(AdsInitiatorController::TimeLeft(), 35.0f, 0.01f);
    Step();  // beyond 35 s: the tick, which is the schedule's first use
    EXPECT_FLOAT_EQ(AdsInitiatorController::TimeLeft(), 0.0f);
    EXPECT_EQ(AutoAdsManager::InitDate(), engine::WallClock::UtcNow());
}

}  // namespace
