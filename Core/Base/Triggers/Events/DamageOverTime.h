#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/ITriggerListener.h"

namespace Vorlun::Player {
class HealthManager;
}

namespace Vorlun::Systems {

// A volume that hurts the player at once on entry and again at a fixed interval while they stay.
class DamageOverTime : public engine::Component, public engine::ITriggerListener {
public:
    int Damage = 10;
    float DamageEvery = 2;  // seconds
    engine::Ref<Player::HealthManager> health;
    float time = 0;  // until the next hit

    void OnCreate() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<DamageOverTime>& type);
};

}  // namespace Vorlun::Systems
