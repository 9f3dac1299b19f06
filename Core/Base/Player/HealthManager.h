#pragma once

#include "Core/Base/Player/DamageBehaviour.h"

namespace Vorlun::Player {

// The player's health.
class HealthManager : public Systems::DamageBehaviour {
public:
    float Health = 100;
    float maximumHealth = 200;
    bool isMaximum = false;
    bool isDead = false;

    void ApplyDamage(int damageAmount) override {
        if (damageAmount < 0 || isDead) return;
        Health -= static_cast<float>(damageAmount);
        if (Health <= 0.9f) isDead = true;
    }
    bool IsAlive() override { return Health > 0; }
    void ApplyHeal(float heal) { Health += heal; }
    void InstantDeath() {
        Health = 0;
        isDead = true;
    }

    static void Reflect(engine::TypeBuilder<HealthManager>& type) {
        type.Field("Health", &HealthManager::Health);
        type.Field("maximumHealth", &HealthManager::maximumHealth);
        type.Field("isDead", &HealthManager::isDead);
    }
};

}  // namespace Vorlun::Player
