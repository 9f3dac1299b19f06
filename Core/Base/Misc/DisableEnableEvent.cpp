/*
 * Invokes m_Event on the chosen switch, with isEnabled remembering the last state so that a
 * repeated call does not fire it again.
 */
#include "Core/Base/Misc/DisableEnableEvent.h"

namespace Vorlun::Systems {

void DisableEnableEvent::OnEnable() {
    if (eventOn == EventOn::Enable && !isEnabled) m_Event.Invoke();
    isEnabled = true;
}

void DisableEnableEvent::OnDisable() {
    // A disable with no enable before it fires nothing, since isEnabled starts false.
    if (eventOn == EventOn::Disable && isEnabled) m_Event.Invoke();
    isEnabled = false;
}

void DisableEnableEvent::Reflect(engine::TypeBuilder<DisableEnableEvent>& type) {
    type.Field("eventOn", &DisableEnableEvent::eventOn);
    type.Field("m_Event", &DisableEnableEvent::m_Event);
}

}  // namespace Vorlun::Systems
