/*
 * Drives the loading scene: takes the level name from the preferences, falls back to the first
 * registered scene when that name is missing or unknown, shows the level's record and loads it
 * through SceneTool. Control runs from OnStart through LoadLevelAsync into the LoadScene routine,
 * which either lets SceneTool enter the level by itself or holds it until the player presses
 * something. On the held path the kept objects are moved and the screen is faded before activation
 * is allowed, since the scene change follows from that last call.
 */
#include "Core/Base/SceneManagment/SceneLoader.h"

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/SceneManagment/DontDestroyLoad.h"
#include "Core/Base/SceneManagment/TipsManager.h"
#include "Core/Base/SceneManagment/UIFadePanel.h"
#include "Core/Helpers/Prefs.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

#include <algorithm>

namespace Vorlun::Systems {

using Kestrane::Scene::SceneTool;

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void SceneLoader::OnStart() {
    // A level left while paused must not leave its loader standing still.
    engine::Time::SetTimeScale(1);
    // SceneTool copies this into the operation as a load begins, so it has to be set before
    // LoadLevelAsync.
    SceneTool::threadPriority = LoadPriority;
    SetActive(Spinner, true);
    SetActive(ManualSwitchText, false);

    engine::Runtime& rt = engine::Runtime::Get();
    std::string scene;
    if (!Prefs::Exist(Prefs::LOAD_LEVEL_NAME)) {
        engine::LogError("SceneLoader", "Loading Error: Could not retrieve the scene from registry that should be loaded!");
    } else {
        scene = Prefs::Game_LevelName();
        // An unknown name is cleared, so it takes the same fallback as a missing one.
        if (!rt.FindSceneEntry(scene)) {
            engine::LogError("SceneLoader", "The scene \"" + scene + "\" to load is not in the scene list.");
            scene.clear();
        }
    }
    if (scene.empty()) {
        // Rather than a spinner that never ends, the game goes back to its first scene.
        const std::vector<engine::SceneEntry>& list = rt.sceneRegistry();
        engine::Scene* here = gameObject().scene();
        // With this scene itself first in the list, the fallback could load the loader over and
        // over, so it stops here with the spinner off.
        if (list.empty() || (here && list.front().name == here->name())) {
            SetActive(Spinner, false);
            return;
        }
        scene = list.front().name;
        engine::LogWarning("SceneLoader", "Loading the first scene \"" + scene + "\" instead.");
    }
    LoadLevelAsync(scene);
}

void SceneLoader::LoadLevelAsync(const std::string& scene) {
    auto info = std::find_if(SceneInfos.begin(), SceneInfos.end(),
                             [&scene](const SceneInfo& i) { return i.SceneBuildName == scene; });
    // Without a matching record CurrentInfo keeps its previous value and the load still goes
    // ahead.
    if (info != SceneInfos.end()) {
        CurrentInfo = *info;
        if (engine::Image* background = LevelBackground.Get()) background->sprite = info->Background;
    }
    StartRoutine(LoadScene(scene, TimeBeforeLoad));
}

engine::Routine SceneLoader::LoadScene(std::string scene, int timeWait) {
    if (WaitBeforeLoad) co_await engine::WaitForSeconds(timeWait);
    if (!SwitchManually) {
        // The started routine enters the level on its own, so this one ends; the kept objects and
        // the black fade are handled on the manual path only.
        StartRoutine(SceneTool::LoadSceneAsyncSwitch(scene));
        co_return;
    }
    engine::RoutineHandle loading = StartRoutine(SceneTool::LoadSceneAsync(scene));
    co_await engine::WaitForRoutine(loading);
    if (!SceneTool::LoadingDone) co_return;  // the engine refused the load and said why

    SetActive(Spinner, false);
    SetActive(ManualSwitchText, true);
    if (Systems::TipsManager* tips = TipsManager.Get()) {
        if (engine::Text* text = tips->TipsText.Get()) text->gameObject().SetActive(false);
    }
    co_await engine::WaitUntil([] { return Kestrane::Input::InputHandler::AnyInputPressed(); });

    // Must come before AllowSceneActivation: the kept objects go away with this scene only if they
    // are back in it by then.
    RemoveDontDestroyOnLoad();
    if (::UIFadePanel* fade = BlackScreenFade.Get()) {
        fade->FadeIn(true);
        engine::Ref<::UIFadePanel> fadeRef(fade);
        // A panel destroyed in the meantime ends the wait, so it cannot keep the level from being
        // entered.
        co_await engine::WaitUntil([fadeRef] { return !fadeRef.IsValid() || fadeRef->IsFadedIn(); });
    }
    SceneTool::AllowSceneActivation();
}

void SceneLoader::RemoveDontDestroyOnLoad() {
    std::vector<DontDestroyLoad*> kept = engine::Runtime::Get().FindObjectsOfType<DontDestroyLoad>(true);
    if (kept.empty()) return;
    engine::Scene* here = gameObject().scene();
    engine::GameObject* temp = engine::Runtime::Get().CreateObject("_Temp");
    for (DontDestroyLoad* marker : kept) {
        engine::GameObject* object = &marker->gameObject();
        // The engine keeps whole trees: the kept root is what goes back.
        if (object->scene() != here) object = object->root();
        if (object != temp) object->SetParent(temp, true);
    }
}

void SceneLoader::OnLocalizationUpdate(const std::vector<std::string>& values) {
    // Both values of a pair must be there: with five values and three records, records 0 and 1 are
    // filled from values 0 to 3, and record 2 is left as it was because 2 * 2 + 1 = 5 is not below
    // 5.
    for (size_t i = 0; i < SceneInfos.size() && 2 * i + 1 < values.size(); ++i) {
        SceneInfos[i].LevelName = values[2 * i];
        SceneInfos[i].LevelDescription = values[2 * i + 1];
    }
}

void SceneLoader::Reflect(engine::TypeBuilder<SceneLoader>& type) {
    type.Field("SceneInfos", &SceneLoader::SceneInfos);
    type.Field("TipsManager", &SceneLoader::TipsManager);
    type.Field("BlackScreenFade", &SceneLoader::BlackScreenFade);
    type.Field("Spinner", &SceneLoader::Spinner);
    type.Field("ManualSwitchText", &SceneLoader::ManualSwitchText);
    type.Field("LevelBackground", &SceneLoader::LevelBackground);
    type.Field("SwitchManually", &SceneLoader::SwitchManually);
    type.Field("WaitBeforeLoad", &SceneLoader::WaitBeforeLoad);
    type.Field("TimeBeforeLoad", &SceneLoader::TimeBeforeLoad);
    type.Field("LoadPriority", &SceneLoader::LoadPriority);
}

}  // namespace Vorlun::Systems
