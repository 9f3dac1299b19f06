/*
 * Adds the component and record types of scene changes, tips and saved games to the engine's type
 * registry, and registers one reset hook. The hook clears static state that belongs to no single
 * scene object, so that a reset starts from the same values as a fresh process.
 */
#include "Core/Base/SceneManagment/SceneManagmentTypes.h"

#include "Core/Base/SceneManagment/DontDestroyLoad.h"
#include "Core/Base/SceneManagment/NextLevelTrigger.h"
#include "Core/Base/SceneManagment/SceneLoader.h"
#include "Core/Base/SceneManagment/SceneTool.h"
#include "Core/Base/SceneManagment/TipsManager.h"
#include "Core/Base/UI/Menu/GameLoadManager.h"
#include "Core/Base/UI/Menu/MenuController.h"
#include "Core/Base/UI/Menu/SaveGameExtension.h"
#include "Core/Base/UI/Menu/SavedData.h"
#include "Core/Base/UI/Menu/SavedGame.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/TypeRegistry.h"

void RegisterSceneManagmentTypes() {
    using namespace Vorlun::Systems;
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    // Records before the types that hold them.
    registry.Add<SceneLoader::SceneInfo>("SceneLoader.SceneInfo");
    registry.Add<TipsManager::TipInfo>("TipsManager.TipInfo");
    registry.Add<SavedData>("SavedData");
    registry.Add<MenuController::PanelViewData>("MenuController.PanelViewData");

    registry.Add<SceneLoader>("SceneLoader");
    registry.Add<TipsManager>("TipsManager");
    registry.Add<NextLevelTrigger>("NextLevelTrigger");
    registry.Add<DontDestroyLoad>("DontDestroyLoad");
    registry.Add<SavedGame>("SavedGame");
    registry.Add<GameLoadManager>("GameLoadManager");

    static bool hooked = false;
    // The types are added on every call, but the static flag keeps a second call from registering
    // the hook again.
    if (!hooked) {
        hooked = true;
        engine::RegisterResetHook([] {
            // A static outlives each SceneLoader, so without this the last level's record would
            // carry over a reset.
            SceneLoader::CurrentInfo = {};
            Kestrane::Scene::SceneTool::Reset();
            SaveGameExtension::Reset();
        });
    }
}
