/*
 * Builds a small playable scene in code and gives the save tests their tools for preferences,
 * files and observed messages. `SetUp` clears the handler's static state and starts listening; a
 * test may then seed preferences or a snapshot, and `BuildScene` creates the objects and fills the
 * member pointers. The manager object stays inactive until everything is configured, so its
 * activation is the moment when the handler reads the seeded state. `TearDown` stops listening and
 * clears the statics again, so that no snapshot reaches the next test.
 */
#pragma once

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/Managers/Json/JsonManager.h"
#include "Core/Base/Managers/Json/SerializationSettings.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/SerializationHelper.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/Player/Controller/MouseLook.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/HealthManager.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Objective/ObjectiveManager.h"
#include "Core/Base/UI/Objective/ObjectivesScriptable.h"
#include "Core/Helpers/Prefs.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/Storage/Files.h"

#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/TestHost.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Vorlun::Systems {
// Reaches the document before it is written, and the name choice.
struct SaveGameHandlerTestAccess {
    // Returns the document in memory, so its content can be checked without a write. Passing true
    // for `allData` asks for the full save with scene, place and saveables.
    static nlohmann::ordered_json Document(const SaveGameHandler& h, bool allData) { return h.CollectDocument(allData); }
    static std::string NextSaveName(const SaveGameHandler& h) { return h.NextSaveName(); }
};
}  // namespace Vorlun::Systems

namespace testsave {

using Json = nlohmann::ordered_json;
using Vorlun::Systems::Inventory;
using Vorlun::Systems::ObjectiveManager;
using Vorlun::Systems::SaveGameHandler;
using Vorlun::Systems::SaveGameHandlerTestAccess;

// A game scene in code: the manager object with the inventory, the objectives and the save game,
// the player with its health and posture, and the camera rig with the look and the item switcher.
// The manager object is activated last, so the save game's creation sees everything.
class SaveGameTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // These members are static and outlive a fixture. Tests subscribe lambdas that capture
        // local counters by reference, so the events must be emptied before another test raises
        // them.
        SaveGameHandler::_dataBetweenScenes.reset();
        SaveGameHandler::GameBeingLoaded = false;
        SaveGameHandler::OnGameSaved.Clear();
        SaveGameHandler::OnGameLoaded.Clear();
        // Other kinds of observation are dropped, so `observed.empty()` speaks for file and info
        // lines alone. The lambda captures `this` and must be removed before the fixture is gone.
        observer = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            if (kind == engine::ObservationKind::File || kind == engine::ObservationKind::Info) observed.push_back(text);
        });
    }
    void TearDown() override {
        engine::RemoveObservationListener(observer);
        SaveGameHandler::_dataBetweenScenes.reset();
        SaveGameHandler::GameBeingLoaded = false;
        EngineTest::TearDown();
    }

    // `tune` runs on the handler, the inventory and the objectives before they are created.
    void BuildScene(int slots = 8, const std::function<void()>& tune = {}) {
        auto* helper = Spawn("Serialization")->AddComponent<Kestrane::Helpers::SerializationHelper>();
        helper->serializationSettings = std::make_shared<Kestrane::Helpers::SerializationSettings>();

        player = Spawn("Player");
        player->SetTag("Player");
        controller = player->AddComponent<Vorlun::Player::PlayerController>();
        health = player->AddComponent<Vorlun::Player::HealthManager>();
        rig = Spawn("CameraRig", player);
        scripts = rig->AddComponent<Vorlun::Systems::ScriptManager>();
        look = rig->AddComponent<Vorlun::Player::MouseLook>();
        switcher = rig->AddComponent<Vorlun::Player::ItemSwitcher>();

        managerObject = Spawn("GameManager");
        // Inactive while components are added: their creation waits for activation, which leaves
        // time to set the database, slot count and objectives below.
        managerObject->SetActive(false);
        auto objectivesAsset = std::make_shared<Vorlun::Systems::ObjectivesScriptable>();
        for (int id : {1, 2, 3}) {
            Vorlun::Systems::Objective record;
            record.objectiveID = id;
            // With 3 required, the counts of 1 and 2 used in the tests are unfinished progress.
            record.completeCount = 3;
            record.objectiveText = "Objective " + std::to_string(id);
            objectivesAsset->Objectives.push_back(record);
        }
        objectives = managerObject->AddComponent<ObjectiveManager>();
        objectives->SceneObjectives = objectivesAsset;
        inventory = managerObject->AddComponent<Inventory>();
        inventory->inventoryDatabase = testinv::Database({{1}, {2}, {3, Vorlun::Systems::ItemType::Normal, true}, {4}});
        inventory->settings.SlotAmount = slots;
        inventory->settings.SlotsInRow = 4;
        save = managerObject->AddComponent<SaveGameHandler>();
        // All member pointers are set by now, so the callback can reach any component through the
        // fixture.
        if (tune) tune();
        // The start routine runs inside this call, so values restored from a snapshot, such as
        // health, can be checked as soon as `BuildScene` returns.
        managerObject->SetActive(true);
    }

    // The path ends in a separator; callers append a bare file name to it.
    std::string SaveFolder() const { return save->SerializationPath(); }
    bool SaveExists(const std::string& name) const { return std::filesystem::exists(SaveFolder() + name); }
    static std::string ReadFile(const std::string& path) {
        // Binary mode keeps the bytes as they are for exact comparisons. A file that cannot be
        // opened gives an empty string, not an error.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteSave(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(SaveFolder());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the next one runs.
        std::ofstream(SaveFolder() + name, std::ios::binary) << text;
    }
    // True once the JSON store writes and reads real files; until then the file tests skip.
    bool StoreHasFiles() {
        // Writes one value into a folder of its own, waits for the task, and answers by whether
        // the file exists. The folder is removed again, so the probe leaves nothing among the
        // saves.
        const std::string folder = (dataDir / "probe").string() + "/";
        std::filesystem::create_directories(folder);
        Kestrane::Helpers::SerializationSettings settings;
        Kestrane::Json::JsonManager store(settings, folder, false);
        store.Add("probe", 1);
        engine::Task<engine::IoStatus> write = store.SerializeJsonDataAsync(folder + "probe.sav", false, true);
        RunUntil([&] { return write.IsDone(); }, 30, "probe write");
        const bool written = std::filesystem::exists(folder + "probe.sav");
        std::filesystem::remove_all(folder);
        return written;
    }
    // Stores all three keys together. Call it before `BuildScene` when the scene's start is to
    // follow them.
    void StartsWith(int loadState, const std::string& saveName, const std::string& level) {
        Prefs::Game_LoadState(loadState);
        Prefs::Game_SaveName(saveName);
        Prefs::Game_LevelName(level);
    }
    int Count(const std::string& text) const {
        int n = 0;
        // Whole lines must match, not parts of them; the comparison adds 1 or 0.
        for (const std::string& line : observed) n += line == text;
        return n;
    }

    // Plain pointers to objects made through `Spawn` and `AddComponent`; the fixture does not
    // delete them.
    engine::GameObject* player = nullptr;
    engine::GameObject* rig = nullptr;
    engine::GameObject* managerObject = nullptr;
    Vorlun::Player::PlayerController* controller = nullptr;
    Vorlun::Player::HealthManager* health = nullptr;
    Vorlun::Systems::ScriptManager* scripts = nullptr;
    Vorlun::Player::MouseLook* look = nullptr;
    Vorlun::Player::ItemSwitcher* switcher = nullptr;
    ObjectiveManager* objectives = nullptr;
    Inventory* inventory = nullptr;
    SaveGameHandler* save = nullptr;
    std::vector<std::string> observed;
    int observer = 0;
};

}  // namespace testsave
