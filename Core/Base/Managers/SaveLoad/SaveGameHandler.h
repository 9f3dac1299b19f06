#pragma once

#include "Core/Helpers/Singleton.h"

#include <string>

class UIFadePanel;

namespace Vorlun::Systems {

// The scene's save game; here only the parts a level change uses.
class SaveGameHandler : public Singleton<SaveGameHandler> {
public:
    // Level changes carry the state; without it the game manager changes no level.
    bool crossSceneSaving = false;
    engine::Ref<UIFadePanel> fadeControl;
    // File name of the last save written or loaded.
    std::string lastSave;
    // True while a saved game is being restored into the scene; the inventory then adds no
    // starting items.
    static inline bool GameBeingLoaded = false;

    // Collects the scene's state for the next scene; writes no file.
    void SaveNextSceneData(const std::string& scene);

    static void Reflect(engine::TypeBuilder<SaveGameHandler>& type);
};

}  // namespace Vorlun::Systems
