/*
 * Starts a change to another scene when the object is used or, if triggerChange is set, when the
 * player enters its trigger. Both ways go through Fire, which blocks repeats once a change has
 * started; TryChangeScene then picks the plain change or the one that carries saved state, and
 * reports whether it could start.
 */
#include "Core/Base/SceneManagment/NextLevelTrigger.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider.h"

#include <optional>

namespace Vorlun::Systems {

void NextLevelTrigger::OnCreate() {
    // Looked up only here; if the manager does not exist yet, later attempts log an error and
    // change nothing.
    if (Vorlun_GameManager::HasReference()) {
        gameManager = Vorlun_GameManager::Reference;
    } else {
        engine::LogError("NextLevelTrigger", "Could not find Vorlun_GameManager reference!");
    }
}

void NextLevelTrigger::UseObject() { Fire(); }

void NextLevelTrigger::OnTriggerEnter(engine::Collider& other) {
    if (triggerChange && other.gameObject().CompareTag("Player")) Fire();
}

void NextLevelTrigger::Fire() {
    if (isChanging) return;
    // Holds the result, not just the attempt, so a change that could not start may be tried again.
    isChanging = TryChangeScene();
}

// Called by message, this neither checks nor sets isChanging, unlike the use and trigger paths.
void NextLevelTrigger::ChangeScene() { (void)TryChangeScene(); }

bool NextLevelTrigger::TryChangeScene() {
    Vorlun_GameManager* manager = gameManager.Get();
    if (!manager) {
        engine::LogError("NextLevelTrigger", "GameManager script does not found!");
        return false;
    }
    engine::Runtime& rt = engine::Runtime::Get();
    if (simpleChange) {
        // The engine refuses an unlisted scene (and says so); that is no change.
        const bool listed = rt.FindSceneEntry(nextLevelName) != nullptr;
        manager->ChangeScene(nextLevelName);
        return listed;
    }
    // The game manager changes no level without a carrying save game or a loading scene; it
    // reports the missing loading scene itself.
    const SaveGameHandler* save = manager->saveHandler.Get();
    const bool carried = save && save->crossSceneSaving;
    if (!carried)
        engine::LogWarning("NextLevelTrigger", "The change to \"" + nextLevelName +
                                                   "\" did not start: the scene's save game does not carry state "
                                                   "across scenes.");
    // Worked out before the call, from the same two conditions the manager needs. The call is made
    // even when this is false, so that the manager can report its side.
    const bool started = carried && rt.FindSceneEntry(manager->sceneLoaderName) != nullptr;
    manager->LoadNextScene(nextLevelName, std::nullopt);
    return started;
}

void NextLevelTrigger::Reflect(engine::TypeBuilder<NextLevelTrigger>& type) {
    type.Field("nextLevelName", &NextLevelTrigger::nextLevelName);
    type.Field("simpleChange", &NextLevelTrigger::simpleChange);
    type.Field("triggerChange", &NextLevelTrigger::triggerChange);
    type.Method("UseObject", &NextLevelTrigger::UseObject);
    type.Method("ChangeScene", &NextLevelTrigger::ChangeScene);
}

}  // namespace Vorlun::Systems
