#pragma once

#include <string>

#include "Engine/Input/InputValue.h"

namespace engine {

class InputAction;

// Handed to started, performed and canceled listeners.
struct InputActionContext {
    InputAction* action = nullptr;
    std::string controlPath;  // "<XInputController>/buttonSouth"; empty when no control drives the action
    InputValue value;
    std::string interaction;  // the driving interaction's name; empty for the default one
    InputActionPhase phase = InputActionPhase::Waiting;
    double time = 0;          // unscaled time of the poll

    float ReadFloat() const { return value.AsFloat(); }
    Vector2 ReadVector2() const { return value.AsVector2(); }
    bool ReadBool() const { return value.Actuation() >= DefaultPressPoint; }
};

}  // namespace engine
