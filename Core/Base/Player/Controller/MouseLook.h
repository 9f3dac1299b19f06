#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Player {

// The camera look; the control lock enables and disables it.
class MouseLook : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<MouseLook>& /*type*/) {}
};

}  // namespace Vorlun::Player
