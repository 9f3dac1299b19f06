#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Player {

// Lean and zoom of the player camera; the control lock enables and disables it.
class PlayerFunctions : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<PlayerFunctions>& /*type*/) {}
};

}  // namespace Vorlun::Player
