/*
 * Resolves which object a marker follows: the linked target while its reference resolves,
 * otherwise the label's own object, so callers always get one.
 */
#include "Root/Hints/Scripts/HintTargetLabel.h"

#include "Engine/Core/GameObject.h"

namespace Root::Hints::Scripts {

engine::GameObject* HintTargetLabel::Followed() const {
    if (engine::GameObject* explicitTarget = target.Get()) return explicitTarget;
    return &gameObject();
}

void HintTargetLabel::Reflect(engine::TypeBuilder<HintTargetLabel>& type) {
    type.Field("id", &HintTargetLabel::id);
    type.Field("target", &HintTargetLabel::target);
}

}  // namespace Root::Hints::Scripts
