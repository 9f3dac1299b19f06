#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Systems {

// What can be hurt: the player and the creatures.
class DamageBehaviour : public engine::Component {
public:
    virtual void ApplyDamage(int damageAmount) = 0;
    virtual bool IsAlive() = 0;

    static void Reflect(engine::TypeBuilder<DamageBehaviour>& /*type*/) {}
};

}  // namespace Vorlun::Systems
