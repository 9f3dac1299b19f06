#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Player {

// The dynamic-object driver on the player camera; the control lock enables and disables it.
class DynamicObjectController : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<DynamicObjectController>& /*type*/) {}
};

}  // namespace Vorlun::Player
