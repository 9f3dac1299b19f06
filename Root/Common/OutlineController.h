#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Root::Common {

// Highlight of an object while it is under the crosshair. The material swap on the object's
// renderers joins once the renderer exists; the switch and its state are here already.
class OutlineController : public engine::Component {
public:
    // Nothing when already highlighted.
    void EnableEffect();
    // Nothing when not highlighted.
    void DisableEffect();

    static void Reflect(engine::TypeBuilder<OutlineController>& type);

    bool isHighlighted = false;
};

}  // namespace Root::Common
