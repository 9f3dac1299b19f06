/*
 * Shows and hides a prompt window and remembers when it last opened. Show stamps the time, and
 * both ways out end in Hide, which reports the closing. The time sits in resettable static state
 * and not in the component, so it outlasts any one window and can be read without one.
 */
#include "Root/Ui/RateUs/RateUsUIController.h"

#include "Sdk/Rating/RateUsManager.h"

#include "Engine/Core/Observations.h"
#include "Engine/Core/ResetHooks.h"

#include <chrono>

namespace Root::Ui::RateUs {

namespace {

// Starts at the earliest date, so "never shown" needs no separate flag: the time since then
// exceeds any practical interval.
struct State {
    RateUsUIController::TimePoint lastShowDate = RateUsUIController::EarliestDate();
};

State& S() { return engine::ResettableState<State>(); }

}  // namespace

RateUsUIController::TimePoint RateUsUIController::EarliestDate() {
    // The first day of year 1: far enough back for every check, near enough that "now minus it" fits the ticks.
    return TimePoint{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
}

RateUsUIController::TimePoint RateUsUIController::LastShowDate() { return S().lastShowDate; }

void RateUsUIController::SetLastShowDate(TimePoint date) { S().lastShowDate = date; }

void RateUsUIController::OnStart() {
    if (engine::Button* later = laterButton.Get()) later->onClick.AddListener(*this, [this] { OnCloseButtonClicked(); });
    if (engine::Button* close = closeButton.Get()) close->onClick.AddListener(*this, [this] { OnCloseButtonClicked(); });
    if (engine::Button* rate = rateButton.Get()) rate->onClick.AddListener(*this, [this] { OnRateButtonClicked(); });
}

void RateUsUIController::Show() {
    gameObject().SetActive(true);
    // The stamp marks the opening, so time spent with the window open counts towards the distance
    // to the next prompt.
    S().lastShowDate = engine::WallClock::UtcNow();
    engine::Observe(engine::ObservationKind::Popup, "Rate us");
}

void RateUsUIController::OnRateButtonClicked() {
    Brisel::Sdk::RateUsManager::RateUs();
    Hide();
}

void RateUsUIController::OnCloseButtonClicked() { Hide(); }

void RateUsUIController::Hide() {
    // A second click on a window already hidden ends here, which keeps the closing line to one per
    // showing.
    if (!gameObject().activeSelf()) return;
    gameObject().SetActive(false);
    engine::Observe(engine::ObservationKind::Popup, "Rate us closed");
}

void RateUsUIController::Reflect(engine::TypeBuilder<RateUsUIController>& type) {
    type.Field("laterButton", &RateUsUIController::laterButton);
    type.Field("rateButton", &RateUsUIController::rateButton);
    type.Field("closeButton", &RateUsUIController::closeButton);
}

}  // namespace Root::Ui::RateUs
