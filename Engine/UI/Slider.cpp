/*
 * Keeps a number within an authored range and changes it through setters or left and right moves.
 * The setters meet in Set, which clamps, compares with the current value and raises onValueChanged
 * only when asked to and the result differs.
 */
#include "Engine/UI/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Clamp(float v) const {
    // Authored ranges may be inverted; clamp between whichever ends they are.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    // std::clamp would pass NaN through, so it is replaced first.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

// Clamped on read because value_ can also be filled from data, without passing through Set.
float Slider::value() const { return Clamp(value_); }

void Slider::Set(float v, bool notify) {
    float next = Clamp(v);
    // At 1 in a range of 0 to 1, setting 3 clamps to 1 and raises nothing.
    if (next == value()) {
        value_ = next;
        return;
    }
    value_ = next;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// Range changes re-clamp the value and report the change, as a moved handle would.
void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero. A range from 10 down to 0 works: 8 gives 0.2.
    if (maxValue_ == minValue_) return 0;
    return std::clamp((value() - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::OnMove(AxisEventData& data) {
    if (!IsInteractable() || (data.moveDir != MoveDirection::Left && data.moveDir != MoveDirection::Right)) {
        Selectable::OnMove(data);
        return;
    }
    // An inverted range makes the fractional step negative, so right still heads for maxValue_.
    float step = wholeNumbers_ ? 1.0f : (maxValue_ - minValue_) * 0.1f;
    SetValue(value() + (data.moveDir == MoveDirection::Right ? step : -step));
}

void Slider::Reflect(TypeBuilder<Slider>& type) {
    type.Base<Selectable>();
    type.Field("minValue", &Slider::minValue_);
    type.Field("maxValue", &Slider::maxValue_);
    type.Field("wholeNumbers", &Slider::wholeNumbers_);
    type.Field("value", &Slider::value_);
    type.Field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace engine
