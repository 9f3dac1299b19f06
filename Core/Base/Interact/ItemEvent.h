#pragma once

#include "Core/Interfaces/IItemEvent.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/UIEvent.h"

namespace Vorlun::Systems {

// Fires a level-set event when the world item on the same object is used.
class ItemEvent : public engine::Component, public IItemEvent {
public:
    engine::UIEvent<> InteractEvent;
    // Saved with the level; set only by level data, so the event otherwise fires on every use.
    bool eventExecuted = false;

    void OnItemEvent() override {
        if (!eventExecuted) InteractEvent.Invoke();
    }

    static void Reflect(engine::TypeBuilder<ItemEvent>& type) {
        type.Field("InteractEvent", &ItemEvent::InteractEvent);
        type.Field("eventExecuted", &ItemEvent::eventExecuted).Saveable();
    }
};

}  // namespace Vorlun::Systems
