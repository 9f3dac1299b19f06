#pragma once

#include "Core/Base/Player/DamageBehaviour.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Systems {

class NPCHealth;

// What weapons hit on a creature: one per ragdoll bone, forwarding the damage to its health.
class NPCBodyPart : public DamageBehaviour {
public:
    engine::Ref<NPCHealth> health;
    bool isHead = false;

    void ApplyDamage(int damageAmount) override;
    bool IsAlive() override;

    static void Reflect(engine::TypeBuilder<NPCBodyPart>& type);
};

}  // namespace Vorlun::Systems
