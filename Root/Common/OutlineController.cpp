#include "Root/Common/OutlineController.h"

namespace Root::Common {

void OutlineController::EnableEffect() {
    if (isHighlighted) return;
    isHighlighted = true;
}

void OutlineController::DisableEffect() {
    if (!isHighlighted) return;
    isHighlighted = false;
}

void OutlineController::Reflect(engine::TypeBuilder<OutlineController>& type) {
    type.Method("EnableEffect", &OutlineController::EnableEffect);
    type.Method("DisableEffect", &OutlineController::DisableEffect);
}

}  // namespace Root::Common
