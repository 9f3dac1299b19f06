/*
 * Hands the engine's OnDestroy callback straight to m_Event, with no condition of its own.
 */
#include "Core/Base/Misc/OnDestroyEvent.h"

namespace Vorlun::Systems {

void OnDestroyEvent::OnDestroy() { m_Event.Invoke(); }

void OnDestroyEvent::Reflect(engine::TypeBuilder<OnDestroyEvent>& type) { type.Field("m_Event", &OnDestroyEvent::m_Event); }

}  // namespace Vorlun::Systems
