/*
 * Adds the save system's types to the engine's registry under fixed names and installs one reset
 * hook that empties the two static save notices.
 */
#include "Core/Base/Managers/SaveLoad/SaveLoadTypes.h"

#include "Core/Base/Managers/SaveLoad/Autosave.h"
#include "Core/Base/Managers/SaveLoad/ObjectReferences.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/Managers/SaveLoad/SaveObject.h"
#include "Core/Base/Managers/SaveLoad/SaveableDataPair.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/TypeRegistry.h"

void RegisterSaveLoadTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Vorlun::Systems::SaveableDataPair>("SaveableDataPair");
    registry.Add<Vorlun::Systems::ObjectReferences>("ObjectReferences");
    registry.Add<Vorlun::Systems::SaveObject>("SaveObject");
    registry.Add<Vorlun::Systems::Autosave>("Autosave");

    // The save notices are static: a listener from one scene (or test) must not outlive it.
    static bool hooked = false;
    // The flag outlives the call, so calling again adds the types again but never a second hook.
    if (!hooked) {
        hooked = true;
        engine::RegisterResetHook([] {
            Vorlun::Systems::SaveGameHandler::OnGameSaved.Clear();
            Vorlun::Systems::SaveGameHandler::OnGameLoaded.Clear();
        });
    }
}
