/*
 * Links a slider to an option's value text and lets held navigation input move it. Each change the
 * slider reports goes to the options through ReportChange, whether it came from the pointer, from
 * Move or from a notifying Assign. OnFrame polls the input while selected and keeps the repeat
 * state in repeat, time and repeater.
 */
#include "Core/Base/UI/Selectables/SliderUI.h"

#include "Core/Base/Managers/Input/InputHandler.h"

#include "Engine/Core/Time.h"
#include "Engine/Math/Rounding.h"
#include "Engine/Storage/NumberText.h"
#include "Engine/UI/Slider.h"

void SliderUI::OnCreate() {
    if (engine::Slider* control = slider.Get())
        changeToken_ = control->onValueChanged.AddListener(*this, [this](float) { ReportChange(); });
}

void SliderUI::OnDestroy() {
    if (engine::Slider* control = slider.Get()) control->onValueChanged.RemoveListener(changeToken_);
    changeToken_ = 0;
}

void SliderUI::OnSelect(engine::BaseEventData&) { isSelected = true; }
void SliderUI::OnDeselect(engine::BaseEventData&) { isSelected = false; }
void SliderUI::OnDisable() { isSelected = false; }

std::string SliderUI::GetValue() const {
    const engine::Slider* control = slider.Get();
    return control ? engine::NumberText::Format(control->value()) : std::string();
}

bool SliderUI::Assign(std::string_view value, bool notify) {
    engine::Slider* control = slider.Get();
    std::optional<float> parsed = engine::NumberText::ParseFloat(value);
    // Only unparsable text or a missing slider is refused. The range is not checked here, so a
    // number outside it still returns true.
    if (!control || !parsed) return false;
    if (notify)
        control->SetValue(*parsed);
    else
        control->SetValueWithoutNotify(*parsed);
    return true;
}

void SliderUI::OnFrame() {
    if (!isSelected) return;
    const float x = Kestrane::Input::InputHandler::ReadInput<engine::Vector2>("Navigate", "UI").x;
    // Letting go rearms the control, so the next press moves at once instead of waiting out the
    // delay.
    if (x == 0) {
        repeat = false;
        time = 0;
        repeater = 0;
        return;
    }
    const bool increase = x > 0.1f;
    const bool decrease = x < -0.1f;
    if (!repeat) {
        Move(increase, decrease);
        repeat = true;
        return;
    }
    const float dt = engine::Time::unscaledDeltaTime();
    // The two waits run one after the other: with repeatAfter 0.5 and repeatEvery 0.1, the first
    // repeat comes a little over 0.6 seconds after the first move. Later ones need only the second
    // wait, as time is not reset while the input is held.
    if (time < repeatAfter) {
        time += dt;
    } else if (repeater < repeatEvery) {
        repeater += dt;
    } else {
        Move(increase, decrease);
        repeater = 0;
    }
}

void SliderUI::Move(bool increase, bool decrease) {
    engine::Slider* control = slider.Get();
    if (!control || (!increase && !decrease)) return;
    const float sign = increase ? 1.0f : -1.0f;
    float next = 0;
    // Whole-number sliders step by 1 and ignore moveValue and roundValue, since a step of 0.1
    // could never reach the next integer.
    if (control->wholeNumbers()) {
        next = control->value() + sign;
    } else {
        next = control->value() + sign * moveValue;
        // Rounding keeps float error from building up over many steps. It also bends steps finer
        // than a tenth: 0.5 plus a moveValue of 0.25 is 0.75, which lands on 0.8.
        if (roundValue) next = static_cast<float>(engine::RoundHalfEven(next, 1));
    }
    control->SetValue(next);  // clamps to the slider's range and reports a real change
}

void SliderUI::Reflect(engine::TypeBuilder<SliderUI>& type) {
    type.Base<OptionBehaviour>();
    type.Field("slider", &SliderUI::slider);
    type.Field("repeatAfter", &SliderUI::repeatAfter);
    type.Field("repeatEvery", &SliderUI::repeatEvery);
    type.Field("moveValue", &SliderUI::moveValue);
    type.Field("roundValue", &SliderUI::roundValue);
}
