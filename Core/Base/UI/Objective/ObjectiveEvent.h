#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/UIEvent.h"

#include <string>

namespace Vorlun::Systems {

// The scene's reaction to an objective's completion, bound in the editor.
class ObjectiveEvent : public engine::Component {
public:
    std::string EventID;
    engine::UIEvent<> CompleteEvent;

    void ExecuteEvent() { CompleteEvent.Invoke(); }

    static void Reflect(engine::TypeBuilder<ObjectiveEvent>& type) {
        type.Field("EventID", &ObjectiveEvent::EventID);
        type.Field("CompleteEvent", &ObjectiveEvent::CompleteEvent);
    }
};

}  // namespace Vorlun::Systems
