/*
 * Looks up a clip event's name in the list and invokes the matches in list order; an unknown name
 * does nothing.
 */
#include "Core/Base/Animation/AnimationEvent.h"

namespace Vorlun::Systems {

void AnimationEvent::SendEvent(std::string CallName) {
    for (AnimEvents& entry : AnimationEvents)
        if (entry.EventCallName == CallName) entry.CallEvent.Invoke();
}

void AnimationEvent::Reflect(engine::TypeBuilder<AnimationEvent>& type) {
    type.Field("AnimationEvents", &AnimationEvent::AnimationEvents);
    type.Method("SendEvent", &AnimationEvent::SendEvent);
}

}  // namespace Vorlun::Systems
