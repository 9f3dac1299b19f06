/*
 * Moves the player to the arrival door when a scene is entered by number. The number waits in a
 * static field of the game manager; it is taken and cleared first, then matched against the
 * scene's door list. If no number waits, or the entry, its position or the player is missing, the
 * player is not moved.
 */
#include "Root/Doors/Scripts/DoorsManagerController.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Scene.h"

#include <algorithm>
#include <string>

namespace Root::Doors::Scripts {

namespace {
constexpr const char* Tag = "DoorsManagerController";
}

void DoorsManagerController::OnCreate() {
    using Vorlun::Systems::Vorlun_GameManager;
    // Not an error: without a number the scene was not entered through a numbered door, so nothing
    // is logged.
    if (!Vorlun_GameManager::NextEnterNumber) return;
    // Cleared at once: a later scene entered from the menu must keep its own start.
    const int number = *Vorlun_GameManager::NextEnterNumber;
    Vorlun_GameManager::NextEnterNumber.reset();

    // Used only in the log texts; an object without a scene gives an empty name instead of a null
    // access.
    const std::string scene = gameObject().scene() ? gameObject().scene()->name() : std::string();
    // The first match wins. With entries 1, 3 and 3, the number 3 picks the second entry and the
    // third is never reached.
    const auto door = std::find_if(levelDoors.begin(), levelDoors.end(),
                                   [number](const DoorWrapped& d) { return d.number == number; });
    if (door == levelDoors.end()) {
        engine::LogError(Tag, scene + ": no levelDoors entry for the door number " + std::to_string(number) +
                                  "; the player keeps the scene start.");
        return;
    }
    const engine::GameObject* at = door->position.Get();
    if (!at) {
        engine::LogError(Tag, scene + ": the levelDoors entry for the door number " + std::to_string(number) +
                                  " has no position; the player keeps the scene start.");
        return;
    }
    engine::GameObject* root = player.Get();
    if (!root) {
        engine::LogError(Tag, scene + ": no player on " + gameObject().Path() + "; nobody is placed at the door number " +
                                  std::to_string(number) + ".");
        return;
    }
    // Position and rotation are copied from the marker; its scale is not.
    root->transform().SetPosition(at->transform().position());
    root->transform().SetRotation(at->transform().rotation());
}

void DoorsManagerController::DoorWrapped::Reflect(engine::TypeBuilder<DoorWrapped>& type) {
    type.Field("number", &DoorWrapped::number);
    type.Field("position", &DoorWrapped::position);
}

void DoorsManagerController::Reflect(engine::TypeBuilder<DoorsManagerController>& type) {
    type.Field("player", &DoorsManagerController::player);
    type.Field("levelDoors", &DoorsManagerController::levelDoors);
}

}  // namespace Root::Doors::Scripts
