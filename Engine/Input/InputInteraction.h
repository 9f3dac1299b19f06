#pragma once

#include "Engine/Input/InputInteractionContext.h"

namespace engine {

// A custom interaction, registered by name in the interaction registry. One instance per binding
// that names it; Process runs at each poll in which the binding's value changes or the
// interaction is under way.
class InputInteraction {
public:
    virtual ~InputInteraction() = default;
    virtual void Process(InputInteractionContext& context) = 0;
    // Called when the action is disabled or its binding changes.
    virtual void Reset() = 0;
};

}  // namespace engine
