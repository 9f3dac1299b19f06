#pragma once

#include "Engine/UI/Selectable.h"
#include "Engine/UI/UIEvent.h"

namespace engine {

// A value between minValue and maxValue, optionally whole numbers. Left/right moves change it by a
// tenth of the range (1 for whole numbers); up/down navigate.
class Slider : public Selectable {
public:
    UIEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);

    float value() const;
    // Clamped (and rounded with wholeNumbers); notifies only on a real change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0–1 across the range; 0 when the range is empty.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnMove(AxisEventData& data) override;

    static void Reflect(TypeBuilder<Slider>& type);

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace engine
