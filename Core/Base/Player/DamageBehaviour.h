#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Systems {

// What can be hurt: the player, the creatures' body parts and breakable props. Weapons reach it
// by the message "ApplyDamage" with a whole-number amount; an object without one ignores it.
class DamageBehaviour : public engine::Component {
public:
    virtual void ApplyDamage(int damageAmount) = 0;
    virtual bool IsAlive() = 0;

    // Registered here so every derived type answers the message; the call dispatches virtually.
    static void Reflect(engine::TypeBuilder<DamageBehaviour>& type) {
        type.Method("ApplyDamage", &DamageBehaviour::ApplyDamage);
    }
};

}  // namespace Vorlun::Systems
