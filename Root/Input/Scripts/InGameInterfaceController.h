#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Root::Input {

// The mobile HUD's use and shoot buttons; the game manager only holds a reference to it.
class InGameInterfaceController : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<InGameInterfaceController>& /*type*/) {}
};

}  // namespace Root::Input
