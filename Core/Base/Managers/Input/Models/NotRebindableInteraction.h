#pragma once

#include "Engine/Input/InputInteraction.h"

namespace Kestrane::Input::Interactions {

// Behaves as a plain press button; its name in an interaction list marks the action or binding
// as not rebindable for the facade.
class NotRebindableInteraction : public engine::InputInteraction {
public:
    void Process(engine::InputInteractionContext& context) override;
    void Reset() override {}

    // Registers the interaction under "NotRebindable"; safe to call more than once.
    static void Initialize();

private:
    bool m_WaitingForRelease = false;
};

}  // namespace Kestrane::Input::Interactions
