/*
 * Adds each frame's delta time to one shared total and, once that passes TickSeconds, asks
 * AutoAdsManager for an interstitial.
 */
#include "Root/Ads/AdsInitiatorController.h"

#include "Root/Ads/AutoAdsManager.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/Time.h"

namespace Root::Ads {

namespace {

struct State {
    float timeLeft = 0.0f;
};

State& S() { return engine::ResettableState<State>(); }

}  // namespace

float AdsInitiatorController::TimeLeft() { return S().timeLeft; }

void AdsInitiatorController::OnFrame() {
    State& s = S();
    s.timeLeft += engine::Time::deltaTime();
    if (s.timeLeft <= TickSeconds) return;
    // The excess is dropped, not carried over: 35.4 restarts from 0.
    s.timeLeft = 0.0f;
    AutoAdsManager::ShowInterstitial("AdsInitiatorController");
}

}  // namespace Root::Ads
