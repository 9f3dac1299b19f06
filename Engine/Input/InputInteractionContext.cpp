/*
 * Builds the per-poll snapshot handed to a custom interaction and tests its value against a press
 * threshold.
 */
#include "Engine/Input/InputInteractionContext.h"

namespace engine {

InputInteractionContext::InputInteractionContext(InputValue value, InputActionPhase phase, double time, std::string controlPath)
    : value_(value), phase_(phase), time_(time), controlPath_(std::move(controlPath)) {}

// The test is inclusive and ignores sign: a scalar of -0.5 meets a threshold of 0.5.
bool InputInteractionContext::ControlIsActuated(float threshold) const { return value_.Actuation() >= threshold; }

}  // namespace engine
