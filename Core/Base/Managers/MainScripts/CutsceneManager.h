#pragma once

#include "Core/Helpers/Singleton.h"

// The level's cutscene queue; the game manager only reads whether one holds the player.
class CutsceneManager : public Singleton<CutsceneManager> {
public:
    bool cutsceneRunning = false;

    static void Reflect(engine::TypeBuilder<CutsceneManager>& type) {
        type.Field("cutsceneRunning", &CutsceneManager::cutsceneRunning);
    }
};
