#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Systems {

// A prop the player can grab, carry and throw; it floats in water.
class DraggableObject : public engine::Component {
public:
    // The prop can also be used while it is grabbable.
    bool dragAndUse = false;

    static void Reflect(engine::TypeBuilder<DraggableObject>& type) {
        type.Field("dragAndUse", &DraggableObject::dragAndUse);
    }
};

}  // namespace Vorlun::Systems
