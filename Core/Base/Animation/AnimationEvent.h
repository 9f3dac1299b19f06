#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/UIEvent.h"

#include <string>
#include <vector>

namespace Vorlun::Systems {

// Put beside a clip player: turns the clips' named events into editor-bound calls, so an event can
// reach components on other objects (a held item above its model, say).
class AnimationEvent : public engine::Component {
public:
    struct AnimEvents {
        std::string EventCallName;
        engine::UIEvent<> CallEvent;
        static void Reflect(engine::TypeBuilder<AnimEvents>& type) {
            type.Field("EventCallName", &AnimEvents::EventCallName);
            type.Field("CallEvent", &AnimEvents::CallEvent);
        }
    };

    std::vector<AnimEvents> AnimationEvents;

    // Called by the clips' events: fires every entry of that name.
    void SendEvent(std::string CallName);

    static void Reflect(engine::TypeBuilder<AnimationEvent>& type);
};

}  // namespace Vorlun::Systems
