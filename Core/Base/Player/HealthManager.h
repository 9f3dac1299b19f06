#pragma once

#include "Core/Helpers/Singleton.h"

namespace Vorlun::Player {

// The player's health; the game manager only reads whether the player has died.
class HealthManager : public Singleton<HealthManager> {
public:
    bool isDead = false;

    static void Reflect(engine::TypeBuilder<HealthManager>& type) { type.Field("isDead", &HealthManager::isDead); }
};

}  // namespace Vorlun::Player
