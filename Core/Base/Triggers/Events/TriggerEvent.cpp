/*
 * Fires an editor event when the player enters the volume or when Trigger is called directly, and
 * limits how often. Trigger enforces the limit through isTriggered and triggerCount, which are
 * saved and loaded as one JSON block. The separate triggerEnter flag is not saved: it blocks
 * further entries until the player's exit clears it.
 */
#include "Core/Base/Triggers/Events/TriggerEvent.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/Collider.h"

#include <limits>

namespace Vorlun::Systems {

void TriggerEvent::Trigger() {
    if (isTriggered) return;
    m_Event.Invoke();
    if (Mode == Modes::Once) {
        isTriggered = true;
    } else if (Mode == Modes::NTimes) {
        // With MaxTriggerCount at 3 the third firing spends the volume; at 0 the first one does,
        // since the test comes after the event.
        ++triggerCount;
        // At least, not equal: a re-armed volume past its count is spent again after one firing.
        if (triggerCount >= MaxTriggerCount) isTriggered = true;
    }
}

void TriggerEvent::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || triggerEnter) return;
    Trigger();
    triggerEnter = true;
}

void TriggerEvent::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) triggerEnter = false;
}

void TriggerEvent::OnFrame() {
    const engine::Collider* own = gameObject().GetComponent<engine::Collider>();
    // Tested each frame, so a volume whose collider is off does not stay spent; triggerCount is
    // left as it is.
    if (own && !own->enabled()) isTriggered = false;
}

std::optional<nlohmann::ordered_json> TriggerEvent::OnSave() {
    nlohmann::ordered_json block = nlohmann::ordered_json::object();
    block["isTriggered"] = isTriggered;
    block["triggerCount"] = triggerCount;
    return block;
}

void TriggerEvent::OnLoad(const nlohmann::ordered_json& token) {
    // Both keys are checked before either field changes, so a bad block leaves the state alone.
    // The count must be unsigned and fit the member: -1 is refused.
    const bool readable = token.is_object() && token.contains("isTriggered") && token["isTriggered"].is_boolean() &&
                          token.contains("triggerCount") && token["triggerCount"].is_number_unsigned() &&
                          token["triggerCount"].get<uint64_t>() <= std::numeric_limits<unsigned>::max();
    if (!readable) {
        engine::LogError("TriggerEvent", "The saved block of " + gameObject().Path() + " is not readable; it was skipped.");
        return;
    }
    isTriggered = token["isTriggered"].get<bool>();
    triggerCount = token["triggerCount"].get<unsigned>();
}

void TriggerEvent::Reflect(engine::TypeBuilder<TriggerEvent>& type) {
    type.Field("Mode", &TriggerEvent::Mode);
    type.Field("MaxTriggerCount", &TriggerEvent::MaxTriggerCount);
    type.Field("m_Event", &TriggerEvent::m_Event);
    type.Field("isTriggered", &TriggerEvent::isTriggered);
    type.Field("triggerCount", &TriggerEvent::triggerCount);
    type.Method("Trigger", &TriggerEvent::Trigger);
}

}  // namespace Vorlun::Systems
