#pragma once

#include "Engine/Math/Vector.h"

namespace engine {

// What an action produces; stored in assets as text ("Button", "Value", "PassThrough").
enum class InputActionType { Button, Value, PassThrough };
// The value an action reads; stored in assets as text ("Button", "Float", "Vector2").
enum class InputValueKind { Button, Float, Vector2 };
enum class InputActionPhase { Waiting, Started, Performed, Canceled };

// Actuation at or beyond this counts as pressed.
inline constexpr float DefaultPressPoint = 0.5f;

// A control or action value: a scalar for buttons and axes, a vector for sticks and pointers.
struct InputValue {
    bool isVector = false;
    float scalar = 0;
    Vector2 vector;

    static InputValue Scalar(float v) { return {false, v, {}}; }
    static InputValue Vector(Vector2 v) { return {true, 0, v}; }
    // Magnitude: how far the control is pushed, whatever its shape.
    float Actuation() const { return isVector ? vector.Magnitude() : (scalar < 0 ? -scalar : scalar); }
    float AsFloat() const { return isVector ? vector.Magnitude() : scalar; }
    Vector2 AsVector2() const { return isVector ? vector : Vector2{scalar, 0}; }
    bool operator==(const InputValue& o) const {
        return isVector == o.isVector && scalar == o.scalar && vector == o.vector;
    }
};

}  // namespace engine
