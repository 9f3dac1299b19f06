#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Player {

// The crosshair interaction; `inUse` stops it while the player is locked.
class InteractManager : public engine::Component {
public:
    bool inUse = false;

    static void Reflect(engine::TypeBuilder<InteractManager>& type) { type.Field("inUse", &InteractManager::inUse); }
};

}  // namespace Vorlun::Player
