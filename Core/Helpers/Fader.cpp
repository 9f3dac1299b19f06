/*
 * Runs a value from start to end and optionally back as a routine, publishing each step through
 * OnFade. Instance finds or creates the fader for an object, Fade resets the shared state and
 * starts StartFade, and StartFade calls Step once per frame until the target is reached. When the
 * run is over it raises OnFadeCompleted, then disables or destroys the action object and, if
 * asked, the fader itself.
 */
#include "Core/Helpers/Fader.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kestrane::Helpers {

namespace {
bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude, so about 0.000001 around 1. The tiny
    // floor keeps it above zero, without which 0 and 0 would fail the strict comparison below.
    const float tolerance =
        std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}
}  // namespace

Fader* Fader::Instance(engine::GameObject* fadingObj, const std::string& name, bool hide) {
    // A fader already due for destruction is passed over, since a fade started on it would vanish
    // with it. The name and hide arguments matter only when a new fader is made.
    for (Fader* fader : engine::Runtime::Get().FindObjectsOfType<Fader>(false))
        if (!fader->IsPendingDestroy() && fader->fadingObj_.Get() == fadingObj) return fader;
    engine::GameObject* holder = engine::Runtime::Get().CreateObject(name);
    Fader* fader = holder->AddComponent<Fader>();
    fader->fadingObj_ = fadingObj;
    fader->hideInHierarchy = hide;
    return fader;
}

void Fader::Fade(FadeSettings fadeSettings) {
    fadingValue_ = fadeSettings.startValue;
    fadeOut_ = false;
    isFadedIn_ = false;
    isFadedOut_ = false;
    // Two live routines would both move fadingValue_, each towards its own target.
    if (routine_) StopRoutine(routine_);
    routine_ = {};
    routine_ = StartRoutine(StartFade(std::move(fadeSettings)));
}

bool Fader::Step(float target, float speed) {
    const float maxDelta = engine::Time::unscaledDeltaTime() * speed;
    const float diff = target - fadingValue_;
    // The last step lands exactly on the target instead of passing it: from 0 to 1 with a maxDelta
    // of 0.6, the values are 0.6 and then 1.
    fadingValue_ = std::fabs(diff) <= maxDelta ? target : fadingValue_ + (diff > 0 ? maxDelta : -maxDelta);
    OnFade.Invoke(fadingValue_);
    return Approximately(fadingValue_, target);
}

engine::Routine Fader::StartFade(FadeSettings settings) {
    if (!settings.destroyFader) gameObject().SetActive(true);
    if (engine::GameObject* obj = fadingObj_.Get(); obj && !obj->activeSelf()) obj->SetActive(true);

    // With equal start and end values the loop is skipped and OnFade is not raised. Arrival breaks
    // out before the wait, so no extra frame is spent.
    while (!Approximately(fadingValue_, settings.endValue)) {
        if (Step(settings.endValue, settings.fadeInSpeed)) break;
        co_await engine::NextFrame{};
    }
    isFadedIn_ = true;

    if (!settings.oneWayFade) {
        // The signal takes precedence over fadeOutWait. One given during the fade-in still counts,
        // but one given before Fade is lost because Fade clears it.
        if (settings.fadeOutAfterSignal) {
            auto signalled = [this] { return fadeOut_; };
            co_await engine::WaitUntil(signalled);
        } else if (settings.fadeOutWait > 0) {
            co_await engine::WaitForSecondsRealtime(settings.fadeOutWait);
        }
        while (!Approximately(fadingValue_, settings.startValue)) {
            if (Step(settings.startValue, settings.fadeOutSpeed)) break;
            co_await engine::NextFrame{};
        }
        isFadedOut_ = true;
    }

    // Cleared before the listeners run, so one that calls Fade does not stop this routine while it
    // is still finishing.
    routine_ = {};
    OnFadeCompleted.Invoke();
    if (engine::GameObject* obj = settings.actionObj.Get()) {
        if (settings.fadedOutAction == DestroyType::Disable) obj->SetActive(false);
        else if (settings.fadedOutAction == DestroyType::Destroy) engine::Destroy(obj);
    }
    if (settings.destroyFader) engine::Destroy(&gameObject());
}

void Fader::Reflect(engine::TypeBuilder<Fader>& type) { (void)type; }

}  // namespace Kestrane::Helpers
