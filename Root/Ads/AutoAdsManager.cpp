/*
 * Decides when an interstitial or the rate-us prompt may appear. ShowInterstitial passes a request
 * through its gates in order: the train has ended, no rate-us prompt is due, and the ad is ready
 * and its delay over. It then opens a countdown whose finish callback asks AdsManager for the ad,
 * and the answer returns to OnAdResult, which restarts and lengthens the delay. The dates and the
 * current delay sit in one shared State, stamped with its start on first use.
 */
#include "Root/Ads/AutoAdsManager.h"

#include "Root/Train/Scripts/TrainManager.h"
#include "Root/Ui/RateUs/RateUsUIController.h"
#include "Sdk/Ads/AdsManager.h"
#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/Rating/RateUsManager.h"
#include "Sdk/UI/Canvas/AutoAd/AutoAdUIController.h"
#include "Sdk/UI/Canvas/Scripts/CanvasUIController.h"
#include "Sdk/UI/Canvas/Scripts/CommonPopUpManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"

#include <algorithm>
#include <exception>

namespace Root::Ads {

namespace {

constexpr const char* Tag = "AutoAds";
constexpr const char* NoCanvas = "You need SetCanvas before user CommonPopUpManager";

using Brisel::Sdk::AdType;
using Brisel::Sdk::AdWatchResult;
using Brisel::Sdk::UI::Canvas::AutoAd::AutoAdUIController;
using Brisel::Sdk::UI::Canvas::Scripts::CanvasUIController;
using Brisel::Sdk::UI::Canvas::Scripts::CommonPopUpManager;
using Ticks = engine::WallClock::Ticks;

struct State {
    bool created = false;
    AutoAdsManager::TimePoint initDate{};
    // Empty until an ad counts as shown; until then the delay is measured from initDate.
    std::optional<AutoAdsManager::TimePoint> lastShowDate;
    Ticks minDelayBetweenShow = AutoAdsManager::FirstDelayBetweenShow;
};

// The first call of any member fixes the start of the schedule.
State& S() {
    State& s = engine::ResettableState<State>();
    if (!s.created) {
        s.created = true;
        s.initDate = engine::WallClock::UtcNow();
    }
    return s;
}

int OpenCountdowns() {
    int count = 0;
    for (CanvasUIController* window : CanvasUIController::ActiveUIControllers())
        if (dynamic_cast<AutoAdUIController*>(window)) ++count;
    return count;
}

void ReportCountdownError(const std::string& message, const std::string& fullText) {
    engine::LogError(Tag, fullText);
    Brisel::Sdk::MetricsManager::AddEvent("Error", "Error while show auto ad: " + message, fullText);
}

// Opens the countdown that then shows the ad. The window manager reports its failures by logging
// and returning, so a failure is seen as a countdown that did not open.
void ShowCountdown(const std::string& invoker) {
    if (!CommonPopUpManager::CanvasObject()) {
        ReportCountdownError(NoCanvas, std::string("CommonPopUpManager.ShowAdsTimer: ") + NoCanvas);
        return;
    }
    // invoker is captured by copy because the callback can run after this function has returned,
    // when the caller's string may be gone.
    auto onFinish = [invoker] {
        Brisel::Sdk::AdsManager::ShowWithRepeat(
            AdType::Interstitial, &AutoAdsManager::OnAdResult, invoker,
            {}, AutoAdsManager::DelayBetweenTry, AutoAdsManager::TryCounts);
    };
    // Counted before and after so that a countdown already open is not taken for the new one: one
    // before and one after is still a failure.
    const int before = OpenCountdowns();
    try {
        CommonPopUpManager::ShowAdsTimer(onFinish, AutoAdsManager::CountdownSeconds);
    } catch (const std::exception& e) {
        ReportCountdownError(e.what(), std::string("CommonPopUpManager.ShowAdsTimer: ") + e.what());
        return;
    }
    if (OpenCountdowns() <= before) {
        const std::string message = std::string("the countdown window \"") + CommonPopUpManager::AutoAdTemplate +
                                    "\" did not open";
        ReportCountdownError(message, "CommonPopUpManager.ShowAdsTimer: " + message);
    }
}

}  // namespace

void AutoAdsManager::ShowInterstitial(const std::string& invoker) {
    // Called only for its side effect: the schedule's start is fixed even when the train test
    // below returns early.
    S();
    if (!Train::Scripts::TrainManager::IsTrainEnded()) return;
    if (IsRateUsMoment()) {
        // The prompt takes this tick; the ad waits for a later one.
        if (Ui::RateUs::RateUsUIController* window = Ui::RateUs::RateUsUIController::Instance()) window->Show();
        return;
    }
    if (IsAdReady()) ShowCountdown(invoker);
}

// Unlike ShowInterstitial, this does not ask whether the train has ended; only the rate-us
// conditions apply.
void AutoAdsManager::ShowRateUs() {
    S();
    engine::Log(Tag, "ShowRateUs");
    if (!IsRateUsMoment()) return;
    engine::Log(Tag, "Is rate us moment");
    if (Ui::RateUs::RateUsUIController* window = Ui::RateUs::RateUsUIController::Instance()) window->Show();
}

bool AutoAdsManager::IsAdReady() {
    const State& s = S();
    if (!Brisel::Sdk::AdsManager::IsAdReady(AdType::Interstitial)) return false;
    if (!Train::Scripts::TrainManager::IsTrainEnded()) return false;
    const TimePoint since = s.lastShowDate.value_or(s.initDate);
    // The wait is inclusive: an ad is ready at exactly the minimum delay.
    return engine::WallClock::UtcNow() - since >= s.minDelayBetweenShow;
}

bool AutoAdsManager::IsRateUsMoment() {
    const State& s = S();
    const TimePoint now = engine::WallClock::UtcNow();
    if (now - s.initDate < RateUsAfterInit) return false;
    // Measured from the prompt's own last showing, not from the last ad, so ads do not push the
    // prompt back.
    if (now - Ui::RateUs::RateUsUIController::LastShowDate() < RateUsAfterLastShow) return false;
    if (!Ui::RateUs::RateUsUIController::HasReference()) {
        engine::Log(Tag, "No rate us, RateUsUIController.HasReference is false");
        return false;
    }
    return Brisel::Sdk::RateUsManager::CanShow();
}

AutoAdsManager::TimePoint AutoAdsManager::InitDate() { return S().initDate; }

std::optional<AutoAdsManager::TimePoint> AutoAdsManager::LastShowDate() { return S().lastShowDate; }

// The stored ticks convert implicitly to seconds as a double.
std::chrono::duration<double> AutoAdsManager::MinDelayBetweenShow() { return S().minDelayBetweenShow; }

void AutoAdsManager::OnAdResult(AdWatchResult result) {
    // An ad that never came leaves the schedule as it was; any other answer counts as shown.
    if (result == AdWatchResult::AdNotReady) return;
    State& s = S();
    s.lastShowDate = engine::WallClock::UtcNow();
    // After n counted results the delay is the first delay plus n times DelayGrowth, until
    // MaxDelayBetweenShow caps it. Naming Ticks lets both arguments convert to one duration type.
    s.minDelayBetweenShow = std::min<Ticks>(s.minDelayBetweenShow + DelayGrowth, MaxDelayBetweenShow);
}

}  // namespace Root::Ads
