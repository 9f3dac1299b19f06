#pragma once

#include "Core/Base/Managers/SaveLoad/ObjectReference.h"
#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector.h"

#include <string>
#include <vector>

class UIFadePanel;

namespace engine {
class GameObject;
}

namespace Vorlun::Systems {

// The scene's save game; here only the parts a level change and the inventory's drop use.
class SaveGameHandler : public Singleton<SaveGameHandler> {
public:
    // How the save game knows an object. Stored as an int: only append.
    enum class SaveableType { Constant = 0, Runtime = 1, None = 2 };

    // Level changes carry the state; without it the game manager changes no level.
    bool crossSceneSaving = false;
    engine::Ref<UIFadePanel> fadeControl;
    // File name of the last save written or loaded.
    std::string lastSave;
    // Objects of the scene whose state the scene itself saves; a drop leaves them in place. Set in
    // code until the scene's saveable blocks are collected.
    std::vector<engine::Ref<engine::GameObject>> constantSaveableObjects;
    // True while a saved game is being restored into the scene; the inventory then adds no
    // starting items.
    static inline bool GameBeingLoaded = false;

    // Collects the scene's state for the next scene; writes no file.
    void SaveNextSceneData(const std::string& scene);

    // Constant for a listed scene object, else None: nothing spawned is registered yet.
    SaveableType GetSaveableType(const engine::GameObject* obj) const;
    // Drops the object's run-time entries (none are kept yet), then destroys it when it had some
    // and `destroy` is set, or had none and `forceDestroy` is set.
    void RemoveSaveableObject(engine::GameObject* obj, bool destroy, bool forceDestroy);
    // A copy of the reference's template at the position with the Euler rotation (degrees), named
    // `name`, or "RS_" + the template's name when that is empty. None when the template is missing.
    engine::GameObject* InstantiateSaveableReference(const ObjectReference& reference, engine::Vector3 position,
                                                     engine::Vector3 rotation, const std::string& name);

    static void Reflect(engine::TypeBuilder<SaveGameHandler>& type);
};

}  // namespace Vorlun::Systems
