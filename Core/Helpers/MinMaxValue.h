#pragma once

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

namespace Kestrane::Helpers {

// A float range as entered in the editor; max may be below min.
struct MinMaxValue {
    MinMaxValue() = default;
    MinMaxValue(float min_, float max_) : min(min_), max(max_), value(min_) {}
    MinMaxValue(float min_, float max_, float value_) : min(min_), max(max_), value(value_) {}
    // From (x, y): min x, max y, value 0.
    explicit MinMaxValue(engine::Vector2 v) : min(v.x), max(v.y), value(0) {}

    bool Flipped() const { return max < min; }
    float RealMin() const { return max < min ? max : min; }
    float RealMax() const { return max < min ? min : max; }
    // Bounds exchanged; value is the new min.
    MinMaxValue Flip() const { return MinMaxValue(max, min); }
    // (RealMin, RealMax).
    engine::Vector2 ToVector2() const { return {RealMin(), RealMax()}; }
    explicit operator engine::Vector2() const { return ToVector2(); }

    static void Reflect(engine::TypeBuilder<MinMaxValue>& type) {
        type.Field("min", &MinMaxValue::min);
        type.Field("max", &MinMaxValue::max);
        type.Field("value", &MinMaxValue::value);
    }

    float min = 0;
    float max = 0;
    float value = 0;
};

}  // namespace Kestrane::Helpers
