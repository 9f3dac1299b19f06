#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Player {

// Prop dragging on the player's camera rig.
class DragRigidbody : public engine::Component {
public:
    bool isObjectHeld = false;  // a prop is held

    static void Reflect(engine::TypeBuilder<DragRigidbody>& /*type*/) {}
};

}  // namespace Vorlun::Player
