/*
 * Runs a countdown window from one tween whose value is the elapsed seconds. Its steps refresh the
 * label and the slider, and its completion runs the caller's callback and then closes the window
 * through the base class.
 */
#include "Sdk/UI/Canvas/AutoAd/AutoAdUIController.h"

#include "Engine/Core/Log.h"
#include "Engine/Tween/Tweens.h"

#include <cmath>
#include <string>
#include <utility>

namespace Brisel::Sdk::UI::Canvas::AutoAd {

namespace {
constexpr float StartValue = 0.01f;  // the label's first step already reads the full count
}

void AutoAdUIController::StartTimer(std::function<void()> onFinishTimer, int time) {
    if (time <= 0) {
        Finish(onFinishTimer);
        return;
    }
    const float seconds = static_cast<float>(time);
    // End value and duration are equal, so with linear easing the value grows by one per second;
    // another easing would make the label's seconds uneven.
    auto tween = engine::Tweens::To(StartValue, seconds, seconds, [this, time](float v) { Show(v, time); });
    tween->SetEase(engine::Ease::Linear);
    // Bound to the window: a window gone with its scene hears no late step.
    tween->SetTarget(gameObject());
    tween->OnComplete([this, onFinishTimer = std::move(onFinishTimer)] { Finish(onFinishTimer); });
}

void AutoAdUIController::Show(float value, int time) {
    // With a time of 3, a value of 0.01 shows 3, 1.5 shows 2 with the slider at 0.5, and 3 shows
    // 1: the label does not reach 0.
    const float seconds = static_cast<float>(time);
    if (engine::TextLabel* label = secondLeftLabel.Get())
        label->SetText(std::to_string(static_cast<int>(std::floor(seconds - value)) + 1));
    if (engine::Slider* slider = timerSlider.Get()) slider->SetValue(value / seconds);
}

void AutoAdUIController::Finish(const std::function<void()>& onFinishTimer) {
    // The callback runs while the window is still open and listed.
    if (onFinishTimer) onFinishTimer();
    Close();
}

void AutoAdUIController::Reflect(engine::TypeBuilder<AutoAdUIController>& type) {
    type.Base<Scripts::CanvasUIController>();
    type.Field("secondLeftLabel", &AutoAdUIController::secondLeftLabel);
    type.Field("timerSlider", &AutoAdUIController::timerSlider);
    type.Field("numberText", &AutoAdUIController::numberText);
}

}  // namespace Brisel::Sdk::UI::Canvas::AutoAd
