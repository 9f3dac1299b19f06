/*
 * Turns a control's held state into one perform on press and one cancel on release. The flag
 * remembers which edge comes next, so repeated calls with an unchanged state do nothing.
 */
#include "Core/Base/Managers/Input/Models/NotRebindableInteraction.h"

#include "Engine/Input/InteractionRegistry.h"

#include <memory>

namespace Kestrane::Input::Interactions {

void NotRebindableInteraction::Process(engine::InputInteractionContext& context) {
    const bool actuated = context.ControlIsActuated();
    if (m_WaitingForRelease && !actuated) {
        m_WaitingForRelease = false;
        context.Canceled();
    } else if (!m_WaitingForRelease && actuated) {
        m_WaitingForRelease = true;
        context.PerformedAndStayPerformed();
    }
}

void NotRebindableInteraction::Initialize() {
    // The factory builds a new object per request, so no two share a press flag.
    engine::Interactions().Register("NotRebindable", [] { return std::make_unique<NotRebindableInteraction>(); });
}

}  // namespace Kestrane::Input::Interactions
