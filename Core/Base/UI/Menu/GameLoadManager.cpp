/*
 * Lists the save files as rows, tracks the chosen one and starts games. OnStart runs ListSaves as
 * a task; once the saves arrive it adds or updates rows in m_SavesCache, and then sets up Continue
 * and the first selection, which both look into that cache. A click stores its row in
 * selectedSave, which loading and deleting read and OnFrame turns into the delete button's state.
 * Continue, LoadSelectedSave and NewGameScene end alike: they write the load state and names to
 * Prefs and then load the loader scene, so the keys have to be written first.
 */
#include "Core/Base/UI/Menu/GameLoadManager.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/SceneManagment/UIFadePanel.h"
#include "Core/Base/UI/Menu/SaveGameExtension.h"
#include "Core/Base/UI/Menu/SavedGame.h"
#include "Core/Helpers/Prefs.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Platform/Application.h"
#include "Engine/Storage/Files.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Text.h"

#include <algorithm>

namespace Vorlun::Systems {

namespace {
constexpr const char* Tag = "GameLoadManager";
}  // namespace

void GameLoadManager::OnCreate() {
    if (Vorlun_GameManager::HasReference()) {
        gameManager = Vorlun_GameManager::Reference;
        // The game manager's scene name replaces the one set on this component; without a manager
        // the component's own name is used.
        sceneLoaderName = gameManager->sceneLoaderName;
    }
    if (SaveGameHandler::HasReference()) saveHandler = SaveGameHandler::Reference;
}

void GameLoadManager::OnStart() { LoadSaves(); }

void GameLoadManager::OnFrame() {
    if (engine::Button* button = SaveDeleteButton.Get()) button->SetInteractable(selectedSave.IsValid());
}

void GameLoadManager::LoadSaves() { listing_.emplace(ListSaves()); }

engine::Task<void> GameLoadManager::ListSaves() {
    // The task belongs to this component: it ends with it, so `this` is alive at each resumption.
    engine::Task<std::vector<SavedData>> listing = SaveGameExtension::RetrieveSavedGames();
    std::vector<SavedData> saves = co_await listing;
    if (!saves.empty()) {
        if (engine::Text* empty = EmptyText.Get()) empty->gameObject().SetActive(false);
        for (const SavedData& data : saves) {
            // A save that is already listed updates its row in place. The row keeps its position,
            // its click listener and its selection, so LoadSaves can run again without doubling
            // rows.
            if (SavedGame* row = CachedRow(data.SaveName)) {
                row->SetSavedGame(data.SaveName, data.Scene, data.LevelName, data.SaveTime);
                continue;
            }
            engine::GameObject* prefab = SavedGamePrefab.Get();
            if (!prefab) {
                engine::LogError(Tag, "No SavedGamePrefab is set; the saves are not listed.");
                // Leaves the loop, not the task: Continue and the first selection are still set up
                // below with the rows there are.
                break;
            }
            engine::GameObject* copy = engine::Runtime::Get().Instantiate(*prefab, SavedGameContent.Get());
            if (!copy) break;
            copy->transform().SetLocalScale(engine::Vector3::One());
            copy->SetAsFirstSibling();  // the newest save ends up at the top
            if (!copy->activeSelf()) copy->SetActive(true);  // the template may be kept hidden
            SavedGame* row = copy->GetComponent<SavedGame>();
            if (!row) {
                engine::LogError(Tag, "The SavedGamePrefab has no SavedGame component.");
                engine::Destroy(copy);
                break;
            }
            row->SetSavedGame(data.SaveName, data.Scene, data.LevelName, data.SaveTime);
            if (engine::Button* button = copy->GetComponent<engine::Button>()) {
                // The listener keeps a Ref and not the raw pointer, as the row may be destroyed
                // before a click; OnSelect takes null as no choice.
                engine::Ref<SavedGame> ref(row);
                button->onClick.AddListener(*this, [this, ref] { OnSelect(ref.Get()); });
            }
            // SelectNewest takes the last entry as the newest, so the listing has to come oldest
            // first. With saves A, B and C the cache ends in C, and C is also the top row.
            m_SavesCache.emplace_back(row);
        }
    } else if (engine::Text* empty = EmptyText.Get()) {
        empty->gameObject().SetActive(true);
    }
    if (isMainMenu) InitializeContinue();
    if (SelectFirstSave) SelectNewest();
}

SavedGame* GameLoadManager::CachedRow(const std::string& save) const {
    // A destroyed row can leave its Ref in the cache, so each one is checked before its name is
    // read.
    for (const engine::Ref<SavedGame>& ref : m_SavesCache)
        if (SavedGame* row = ref.Get(); row && row->save == save) return row;
    return nullptr;
}

void GameLoadManager::SelectNewest() {
    // Dead rows go first, so back() below gives a live row that needs no null check.
    std::erase_if(m_SavesCache, [](const engine::Ref<SavedGame>& ref) { return !ref.IsValid(); });
    if (m_SavesCache.empty()) return;
    SavedGame* row = m_SavesCache.back().Get();
    if (engine::Button* button = row->gameObject().GetComponent<engine::Button>()) button->Select();
    // The row's listener sits on onClick, so the choice is recorded by calling OnSelect directly.
    OnSelect(row);
}

void GameLoadManager::OnSelect(SavedGame* row) {
    // Cleared first, so null or a row outside the cache ends as no selection.
    selectedSave = {};
    for (const engine::Ref<SavedGame>& ref : m_SavesCache)
        if (row && ref.Get() == row) selectedSave = ref;
}

bool GameLoadManager::SaveFileExists(const std::string& name) const {
    if (name.empty()) return false;
    // The name is joined to the folder as it stands, so one with path parts could lead out of the
    // folder.
    if (!engine::Files::IsSafeFileName(name)) {
        engine::LogError(Tag, "The save name \"" + name + "\" is not a plain file name; it counts as missing.");
        return false;
    }
    std::optional<std::string> folder = SaveGameExtension::SaveFolder();
    // Joined without a separator, so the folder string has to end with one. No folder counts as no
    // file.
    return folder && engine::Files::FileExists(*folder + name);
}

void GameLoadManager::InitializeContinue() {
    if (Prefs::Exist(Prefs::LOAD_SAVE_NAME)) {
        lastSave = Prefs::Game_SaveName();
        isSaveGame = CachedRow(lastSave) != nullptr;
        // A save that has no row but exists as a file still enables the button; Continue then
        // passes on its name without a scene.
        if (engine::Button* button = ContinueButton.Get()) button->SetInteractable(isSaveGame || SaveFileExists(lastSave));
    }
    if (isMainMenu && setStartNewGame && !isSaveGame) {
        if (engine::Button* button = NewGameButton.Get()) {
            // The game starts at once, without whatever the editor had bound.
            button->onClick.persistentCalls.clear();
            // Each listing in a main menu can come through here again; removing the old listeners
            // keeps one NewGame call per click.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(*this, [this] { NewGame(); });
        }
    }
}

void GameLoadManager::Continue() {
    // With a row, state 1 goes out with the save's name and scene. Without one, state 2 goes out
    // with the name alone, and the level name key is not written.
    if (SavedGame* row = isSaveGame ? CachedRow(lastSave) : nullptr) {
        Prefs::Game_LoadState(1);
        Prefs::Game_SaveName(row->save);
        Prefs::Game_LevelName(row->scene);
    } else {
        Prefs::Game_LoadState(2);
        Prefs::Game_SaveName(lastSave);
    }
    LoadLoaderScene();
}

void GameLoadManager::LoadSelectedSave() {
    SavedGame* row = selectedSave.Get();
    if (!row) return;
    // The routine takes both strings by value, since the row may be gone by the time it resumes.
    StartRoutine(LoadSaveRoutine(row->save, row->scene));
}

engine::Routine GameLoadManager::LoadSaveRoutine(std::string save, std::string scene) {
    if (Vorlun_GameManager* manager = gameManager.Get(); manager && !manager->isPaused)
        manager->LockPlayerControls(false, false, false, 0);
    SaveGameHandler* handler = saveHandler.Get();
    // Without a handler or a fade control there is nothing to wait for, and the load follows at
    // once.
    if (UIFadePanel* fade = handler ? handler->fadeControl.Get() : nullptr) {
        fade->FadeIn(false);
        engine::Ref<UIFadePanel> fadeRef(fade);
        co_await engine::WaitForEndOfFrame();
        // A fade control destroyed during the wait ends it as well; otherwise the load would never
        // go on.
        co_await engine::WaitUntil([fadeRef] { return !fadeRef.IsValid() || fadeRef->IsFadedIn(); });
    }
    Prefs::Game_LoadState(1);
    Prefs::Game_SaveName(save);
    Prefs::Game_LevelName(scene);
    LoadLoaderScene();
}

void GameLoadManager::DeleteSelectedSave() {
    SavedGame* row = selectedSave.Get();
    if (!row) return;
    const std::string name = row->save;
    std::optional<std::string> folder = SaveGameExtension::SaveFolder();
    if (!folder || !engine::Files::IsSafeFileName(name)) {
        engine::LogError(Tag, "The save \"" + name + "\" cannot be deleted: it is not a file of the save folder.");
        return;
    }
    const engine::IoStatus deleted = engine::Files::Delete(*folder + name);
    // A file already gone leaves nothing to keep its row for.
    if (!deleted.Ok() && deleted.code != engine::IoCode::NotFound) {
        engine::LogError(Tag, "The save \"" + name + "\" could not be deleted and stays listed: " + deleted.message);
        // The row and the selection stay, so the deletion can be tried again.
        return;
    }
    // The row leaves the cache before it is destroyed, so SelectNewest below cannot choose it
    // while its object is still reachable.
    std::erase_if(m_SavesCache, [row](const engine::Ref<SavedGame>& ref) { return ref.Get() == row; });
    engine::Destroy(&row->gameObject());
    selectedSave = {};
    if (SelectFirstSave) SelectNewest();
}

void GameLoadManager::NewGame() {
    if (NewGameBuildName.empty()) {
        engine::LogError(Tag, "New Game scene is empty!");
        return;
    }
    NewGameScene(NewGameBuildName);
}

void GameLoadManager::NewGameScene(const std::string& sceneBuildName) {
    // Checked here too, because this method is registered on its own and can be called without
    // NewGame.
    if (sceneBuildName.empty()) {
        engine::LogError(Tag, "New Game scene is empty!");
        return;
    }
    Prefs::Game_LoadState(0);
    // A new game must not hand over the name of an earlier save.
    Prefs::Game_SaveName("");
    Prefs::Game_LevelName(sceneBuildName);
    LoadLoaderScene();
}

void GameLoadManager::Quit() { engine::Application::Instance().Quit(); }

void GameLoadManager::LoadLoaderScene() { engine::Runtime::Get().LoadScene(sceneLoaderName); }

void GameLoadManager::Reflect(engine::TypeBuilder<GameLoadManager>& type) {
    type.Field("SavedGamePrefab", &GameLoadManager::SavedGamePrefab);
    type.Field("SavedGameContent", &GameLoadManager::SavedGameContent);
    type.Field("EmptyText", &GameLoadManager::EmptyText);
    type.Field("SaveDeleteButton", &GameLoadManager::SaveDeleteButton);
    type.Field("ContinueButton", &GameLoadManager::ContinueButton);
    type.Field("NewGameButton", &GameLoadManager::NewGameButton);
    type.Field("SelectFirstSave", &GameLoadManager::SelectFirstSave);
    type.Field("isMainMenu", &GameLoadManager::isMainMenu);
    type.Field("setStartNewGame", &GameLoadManager::setStartNewGame);
    type.Field("NewGameBuildName", &GameLoadManager::NewGameBuildName);
    type.Field("sceneLoaderName", &GameLoadManager::sceneLoaderName);
    type.Method("LoadSelectedSave", &GameLoadManager::LoadSelectedSave);
    type.Method("DeleteSelectedSave", &GameLoadManager::DeleteSelectedSave);
    type.Method("Continue", &GameLoadManager::Continue);
    type.Method("NewGame", &GameLoadManager::NewGame);
    type.Method("NewGameScene", &GameLoadManager::NewGameScene);
    type.Method("Quit", &GameLoadManager::Quit);
}

}  // namespace Vorlun::Systems
