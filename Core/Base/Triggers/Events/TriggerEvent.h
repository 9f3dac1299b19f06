#pragma once

#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/ITriggerListener.h"
#include "Engine/UI/UIEvent.h"

#include <optional>

namespace Vorlun::Systems {

// A volume, or an editor event, that fires an editor event once, a set number of times or
// always. Disabling its collider arms it again.
class TriggerEvent : public engine::Component, public engine::ITriggerListener, public ISaveable {
public:
    // Stored as an int: only append.
    enum class Modes { Once = 0, NTimes = 1, Infinite = 2 };

    Modes Mode = Modes::Once;
    unsigned MaxTriggerCount = 1;
    engine::UIEvent<> m_Event;

    bool triggerEnter = false;  // the player is inside
    bool isTriggered = false;
    unsigned triggerCount = 0;

    void Trigger();

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void OnFrame() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<TriggerEvent>& type);
};

}  // namespace Vorlun::Systems
