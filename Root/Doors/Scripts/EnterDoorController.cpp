/*
 * Asks the game manager to load the door's next scene and hands over the door number, if it has
 * one.
 */
#include "Root/Doors/Scripts/EnterDoorController.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"

#include <optional>

void EnterDoorController::Enter() {
    // The manager logs its own absence and refuses the change without cross-scene saving.
    Vorlun::Systems::Vorlun_GameManager* manager = Vorlun::Systems::Vorlun_GameManager::Instance();
    if (!manager) return;
    // The manager takes an optional, so the marker value -1 is turned into "no number". Any other
    // value is passed on, 0 included.
    const std::optional<int> number = enterNumber == NoNumber ? std::nullopt : std::optional<int>(enterNumber);
    manager->LoadNextScene(nextSceneName, number, std::nullopt);
}

void EnterDoorController::Reflect(engine::TypeBuilder<EnterDoorController>& type) {
    type.Field("nextSceneName", &EnterDoorController::nextSceneName);
    type.Field("enterNumber", &EnterDoorController::enterNumber);
    type.Field("hintDoorTransform", &EnterDoorController::hintDoorTransform);
    type.Method("Enter", &EnterDoorController::Enter);
}
