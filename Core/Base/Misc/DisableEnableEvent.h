#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/UIEvent.h"

namespace Vorlun::Systems {

// Fires an editor event when its object is switched off, or on.
class DisableEnableEvent : public engine::Component {
public:
    // Stored as an int: only append.
    enum class EventOn { Disable = 0, Enable = 1 };

    EventOn eventOn = EventOn::Disable;
    engine::UIEvent<> m_Event;
    bool isEnabled = false;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<DisableEnableEvent>& type);
};

}  // namespace Vorlun::Systems
