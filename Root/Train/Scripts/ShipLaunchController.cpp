/*
 * Drives the bridge launch from two entry points: StartAnimation enables the Animator, and Launch
 * starts LaunchSequence, a coroutine that sleeps between its steps. Each running sequence lives in
 * launches_, so clearing that list cancels its pending wait. The tweens it starts are endless and
 * are kept in _shakeAnimation and _sequence, because nothing but Kill ends them here. FadeIn runs
 * as a separate routine beside the sequence, which waits the same FadeDuration before it asks for
 * the crash scene.
 */
#include "Root/Train/Scripts/ShipLaunchController.h"

#include "Root/Train/Scripts/TrainManager.h"
#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Tasks/TaskDelay.h"
#include "Engine/Tween/Tweens.h"

#include <vector>

namespace Root::Train::Scripts {

namespace {
constexpr const char* Tag = "ShipLaunchController";
}

void ShipLaunchController::OnStart() {
    // The overlay stays hidden until StartSiren activates it.
    if (engine::Image* red = redBackground.Get()) red->gameObject().SetActive(false);
}

void ShipLaunchController::OnDestroy() {
    // A scene change or a destroyed lever: no wait may wake up into freed objects or load a scene.
    launches_.clear();
    // The pulse loops endlessly, so it has to be killed by hand. It is null when the siren was
    // never reached.
    if (_sequence) _sequence->Kill();
    StopShake();
}

void ShipLaunchController::StartAnimation() {
    if (engine::Animator* animator = Animator.Get()) {
        animator->SetEnabled(true);
        return;
    }
    engine::LogError(Tag, "no Animator on " + gameObject().Path() + "; the launch animation cannot play.");
}

void ShipLaunchController::Launch() {
    // Finished tasks are swept here and not when they end, so a completed one stays in the list
    // until the next Launch or OnDestroy.
    std::erase_if(launches_, [](const engine::Task<>& task) { return task.IsDone(); });
    launches_.push_back(LaunchSequence());
}

// With the default FadeDuration of 1.3 the calm shake starts at 1 s, the siren at 6 s, the fade at
// 10 s and the scene load at 11.3 s. The event is sent and the Animator disabled before
// OnShipLaunch is asked, so both happen even when the tutorial has ended and the sequence stops
// there.
engine::Task<> ShipLaunchController::LaunchSequence() {
    Brisel::Sdk::MetricsManager::AddEvent(LaunchEvent);
    if (engine::Animator* animator = Animator.Get()) animator->SetEnabled(false);
    // Moves the tutorial on at once, so a restart during the sequence leads to the street.
    if (!TrainManager::OnShipLaunch()) co_return;
    // Off the interactable layer: the lever cannot be used again.
    gameObject().SetLayer(0);

    co_await engine::TaskDelay::Seconds(ShakeDelaySeconds);
    // Kept so that StartSiren can replace this shake and OnDestroy can end it. It is null without
    // a main camera, which StopShake accepts.
    _shakeAnimation = ShakeCamera(CalmShakeSeconds, CalmShakeStrength);

    co_await engine::TaskDelay::Seconds(SirenDelaySeconds);
    StartSiren();

    co_await engine::TaskDelay::Seconds(FadeDelaySeconds);
    if (engine::Image* panel = FadePanel.Get()) {
        panel->gameObject().SetActive(true);
        StartRoutine(FadeIn());
    } else {
        engine::LogError(Tag, "no FadePanel on " + gameObject().Path() + "; the crash scene loads without a fade.");
    }

    // Waits by the clock and not on FadeIn, so a missing panel delays the load just as long as a
    // working fade does.
    co_await engine::TaskDelay::Seconds(FadeDuration);
    std::shared_ptr<engine::AsyncOperation> load = engine::Runtime::Get().LoadSceneAsync(CrashScene);
    // A refused load is logged by the runtime; the bridge stays.
    if (!load) co_return;
    // The switch tears this scene down, and this sequence with it.
    while (!load->isDone()) co_await engine::TaskDelay::Seconds(0);
}

void ShipLaunchController::StartSiren() {
    // The calm shake must be killed before its pointer is overwritten; otherwise the endless tween
    // would go on under the stronger one with no handle left to stop it.
    StopShake();
    _shakeAnimation = ShakeCamera(SirenShakeSeconds, SirenShakeStrength);
    if (engine::AudioSource* source = gameObject().GetComponent<engine::AudioSource>()) {
        source->PlayOneShot(sirenClip);
    } else {
        engine::LogError(Tag, "no AudioSource on " + gameObject().Path() + "; the siren stays silent.");
    }
    engine::Image* red = redBackground.Get();
    if (!red) {
        engine::LogError(Tag, "no redBackground on " + gameObject().Path() + "; the alarm shows no light.");
        return;
    }
    red->gameObject().SetActive(true);
    if (_sequence) _sequence->Kill();
    _sequence = engine::Tweens::NewSequence();
    // One loop takes 2 seconds: 1 s to alpha 0.7, then 1 s back to 1.0.
    _sequence->Append(engine::Tweens::Fade(*red, PulseLow, PulseSeconds));
    _sequence->Append(engine::Tweens::Fade(*red, PulseHigh, PulseSeconds));
    _sequence->SetLoops(engine::Tween::Endless);
    _sequence->SetTarget(*this);
}

engine::Routine ShipLaunchController::FadeIn() {
    if (FadeDuration <= 0.0f) {
        // No fade to run: black at once, instead of an alpha divided by zero.
        if (engine::Image* panel = FadePanel.Get()) panel->SetAlpha(1.0f);
        co_return;
    }
    double elapsed = 0.0;
    for (;;) {
        co_await engine::WaitForFixedUpdate{};
        // Fetched again after each wait, since the panel may have gone in the meantime; the fade
        // then simply ends.
        engine::Image* panel = FadePanel.Get();
        if (!panel) co_return;
        elapsed += engine::Time::fixedDeltaTime();
        if (elapsed >= FadeDuration) {
            panel->SetAlpha(1.0f);
            co_return;
        }
        // Alpha is the share of time passed: 0.65 s of 1.3 s gives 0.5. The last step sets exactly
        // 1 above, so the value cannot overshoot.
        panel->SetAlpha(static_cast<float>(elapsed / FadeDuration));
    }
}

std::shared_ptr<engine::ShakeTween> ShipLaunchController::ShakeCamera(float cycleSeconds, float strength) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::LogError(Tag, "no main camera; the launch does not shake.");
        return nullptr;
    }
    std::shared_ptr<engine::ShakeTween> shake =
        engine::Tweens::ShakePosition(camera->transform(), cycleSeconds, strength, ShakeVibrato, ShakeRandomness,
                                      false, engine::ShakeRandomness::Full);
    shake->SetEase(engine::Ease::Linear);
    shake->SetLoops(engine::Tween::Endless);
    return shake;
}

void ShipLaunchController::StopShake() {
    // The pointer is not cleared here; StartSiren overwrites it straight afterwards.
    if (_shakeAnimation) _shakeAnimation->Kill();
}

void ShipLaunchController::Reflect(engine::TypeBuilder<ShipLaunchController>& type) {
    type.Field("sirenClip", &ShipLaunchController::sirenClip);
    type.Field("redBackground", &ShipLaunchController::redBackground);
    type.Field("Animator", &ShipLaunchController::Animator);
    type.Field("FadePanel", &ShipLaunchController::FadePanel);
    type.Field("FadeDuration", &ShipLaunchController::FadeDuration);
    type.Method("StartAnimation", &ShipLaunchController::StartAnimation);
    type.Method("Launch", &ShipLaunchController::Launch);
}

}  // namespace Root::Train::Scripts
