#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Tasks/Task.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Vorlun::Systems {

class SaveGameHandler;
class SavedGame;
class Vorlun_GameManager;

// A menu's list of save files and its buttons: continue, load or delete the chosen save, new
// game, quit. It starts a game by writing the hand-over keys and loading the loading scene.
class GameLoadManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> SavedGamePrefab;   // the row template
    engine::Ref<engine::GameObject> SavedGameContent;  // the parent of the rows
    engine::Ref<engine::Text> EmptyText;
    engine::Ref<engine::Button> SaveDeleteButton;
    engine::Ref<engine::Button> ContinueButton;
    engine::Ref<engine::Button> NewGameButton;
    bool SelectFirstSave = false;
    bool isMainMenu = false;
    bool setStartNewGame = false;
    std::string NewGameBuildName = "Scene";
    std::string sceneLoaderName = "SceneLoader";

    // ---- Run time
    engine::Ref<SaveGameHandler> saveHandler;
    engine::Ref<Vorlun_GameManager> gameManager;
    // Rows in the order they were added: the newest save last, shown at the top.
    std::vector<engine::Ref<SavedGame>> m_SavesCache;
    engine::Ref<SavedGame> selectedSave;
    std::string lastSave;
    bool isSaveGame = false;

    // Lists the saves on a worker and builds or updates the rows.
    void LoadSaves();
    void OnSelect(SavedGame* row);
    void LoadSelectedSave();
    void DeleteSelectedSave();
    void InitializeContinue();
    void Continue();
    void NewGame();
    void NewGameScene(const std::string& sceneBuildName);
    void Quit();

    // True while a listing runs.
    bool IsListing() const { return listing_ && !listing_->IsDone(); }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<GameLoadManager>& type);

private:
    engine::Task<void> ListSaves();
    engine::Routine LoadSaveRoutine(std::string save, std::string scene);
    void SelectNewest();
    SavedGame* CachedRow(const std::string& save) const;
    // The save folder holds `name` as a plain file; any other name counts as missing (logged).
    bool SaveFileExists(const std::string& name) const;
    void LoadLoaderScene();

    std::optional<engine::Task<void>> listing_;
};

}  // namespace Vorlun::Systems
