#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Systems {

// Base of a creature's behaviour: told once, on the killing hit, that it died.
class NPCEntity : public engine::Component {
public:
    virtual void OnDeath() {}

    static void Reflect(engine::TypeBuilder<NPCEntity>&) {}
};

}  // namespace Vorlun::Systems
