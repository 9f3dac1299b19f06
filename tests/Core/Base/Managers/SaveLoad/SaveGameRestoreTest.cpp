/*
 * Puts hand-over state in place, starts a scene, and checks what the save game handler brought
 * back. The input travels through stored and static state: the preference keys for load state,
 * save name and level, the snapshot in `_dataBetweenScenes`, and for some cases a save file.
 * `BuildScene` activates the manager object as its last step and the start routine runs there, so
 * tests of a restore at scene start supply their input first. Load state 2 takes the snapshot and
 * 1 takes the file; a refused or broken file leaves a scene that starts as a new game.
 */
#include "Core/Base/Managers/SaveLoad/Autosave.h"
#include "Core/Interfaces/ISaveableArmsItem.h"
#include "Core/Base/UI/Objective/ObjectiveModel.h"

#include "tests/Core/Base/Managers/SaveLoad/SaveGameScene.h"
#include "tests/Host/CaseName.h"

#include "Engine/Core/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

namespace testsave {
namespace {

using Vorlun::Systems::Autosave;
using Vorlun::Systems::SaveableDataPair;

// The carried state of a level change with the given health and inventory.
Json Snapshot(float health, Json inventoryData = Json::object()) {
    // Health is the one player value here; position, camera rotation and posture are absent. Both
    // item indices are -1, which names no entry of the item list.
    return Json{{"playerData", {{"playerHealth", health}}},
                {"itemSwitcherData", {{"switcherActiveItem", -1}, {"switcherWeaponItem", -1}}},
                {"inventoryData", std::move(inventoryData)},
                {"objectivesData", {{"activeObjectives", Json::object()}, {"touchedObjectives", Json::object()}}}};
}

Json SlotWith(int slot, int item, int amount) {
    return Json{{"slotID", slot}, {"itemID", item}, {"itemAmount", amount}, {"itemData", {{"data", Json::object()}}}};
}

// A full save of this scene with the player at (4, 5, 6) and health 33.
Json FullSave(const std::string& scene = "TestScene") {
    // `document` lends its item, inventory and objective sections, while its player section is
    // left behind for one that also has place, look and posture. A fresh ordered object keeps the
    // scene members in front, in the order in which the handler writes them.
    Json document = Snapshot(33);
    Json full = Json::object();
    full["scene"] = scene;
    full["levelName"] = scene;
    full["levelNameKey"] = nullptr;
    full["dateTime"] = "2026-01-05 10:00:00";
    full["playerData"] = {{"playerPosition", {{"x", 4}, {"y", 5}, {"z", 6}}},
                          {"cameraRotation", {{"x", 10}, {"y", 20}}},
                          {"characterState", 0},
                          {"playerHealth", 33}};
    for (const char* section : {"itemSwitcherData", "inventoryData", "objectivesData"}) full[section] = document[section];
    return full;
}

class SaveGameRestoreTest : public SaveGameTest {
protected:
    // Meant for the `tune` callback of `BuildScene`: `inventory` is set by then, and the list is
    // filled before the inventory is created.
    void GiveStartingItem(int itemID) {
        Inventory::StartingItem entry;
        entry.itemID = itemID;
        entry.amount = 1;
        inventory->startingItems.startingItems.push_back(entry);
    }
};

// ---- The start routine by "LoadState" -------------------------------------------------------------

struct StartCase {
    std::string name;
    std::optional<int> loadState;  // none: no hand-over keys at all
    std::string saveName;
    std::string level;
    bool crossSceneSaving = true;
    bool fileExists = false;
    // Expected
    int loadStateAfter = 0;
    bool beingLoaded = false;
    // The number tells the source: 42 is the snapshot, 33 the file and 100 the untouched default.
    float health = 100;
    bool snapshotKept = false;
    std::string logged;
};

class LoadStateTest : public SaveGameRestoreTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LoadStateTest, SceneStartFollowsTheHandOverKeys) {
    const StartCase& c = GetParam();
    // With no load state none of the three keys is written, which differs from a stored 0: without
    // keys the snapshot is kept, with 0 it is cleared.
    if (c.loadState) StartsWith(*c.loadState, c.saveName, c.level);
    if (c.fileExists) {
        std::filesystem::create_directories((dataDir / "Data" / "SavedGame"));
        std::ofstream((dataDir / "Data" / "SavedGame" / c.saveName)) << FullSave().dump();
    }
    SaveGameHandler::_dataBetweenScenes = Snapshot(42);
    BuildScene(8, [&] { save->crossSceneSaving = c.crossSceneSaving; });
    EXPECT_EQ(SaveGameHandler::GameBeingLoaded, c.beingLoaded);
    EXPECT_EQ(health->Health, c.health);
    EXPECT_EQ(SaveGameHandler::_dataBetweenScenes.has_value(), c.snapshotKept);
    if (c.loadState) {
        EXPECT_EQ(Prefs::Game_LoadState(), c.loadStateAfter);
    }
    if (!c.logged.empty()) {
        EXPECT_EQ(logs.Count(c.logged), 1) << logs.Dump();
    }
    // An empty optional compares unequal to 2, so the case without keys expects no such line.
    const bool carried = c.loadState == 2 && c.crossSceneSaving;
    EXPECT_EQ(Count("game state carried into TestScene"), carried ? 1 : 0);
}

// State 0 clears the snapshot; state 2 uses it up and sets the key to 0. State 1 with an absent
// file, another level or a folder in the name logs the reason, sets the key to 0 and keeps the
// snapshot. State 2 without cross-scene saving and the unknown 7 leave key and snapshot alone. In
// `file_of_other_scene` the file itself says TestScene; the level key is what differs.
INSTANTIATE_TEST_SUITE_P(
    States, LoadStateTest,
    ::testing::Values(
        StartCase{"no_hand_over", std::nullopt, "", "", true, false, 0, false, 100, true, ""},
        StartCase{"new_game_clears_snapshot", 0, "Save0.sav", "TestScene", true, false, 0, false, 100, false, ""},
        StartCase{"file_missing", 1, "Save5.sav", "TestScene", true, false, 0, false, 100, true,
                  "Could not load file: Save5.sav"},
        StartCase{"file_of_other_scene", 1, "Save0.sav", "OtherScene", true, true, 0, false, 100, true,
                  "Could not load file: Save0.sav"},
        StartCase{"name_with_folder", 1, "../Save0.sav", "TestScene", true, false, 0, false, 100, true,
                  "\"../Save0.sav\" is not a plain file name"},
        StartCase{"snapshot_carried", 2, "", "TestScene", true, false, 0, true, 42, false, ""},
        StartCase{"snapshot_without_cross_scene_saving", 2, "", "TestScene", false, false, 2, false, 100, true, ""},
        StartCase{"unknown_state", 7, "Save0.sav", "TestScene", true, false, 7, false, 100, true, ""}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// No hand-over keys exist at first, so 2 and 0 are both refused. After `Game_SaveName` has stored
// its key, 2 is accepted, while -1 and 3 are still refused.
TEST_F(SaveGameRestoreTest, CheckLoadStateNeedsTheSaveNameKey) {
    BuildScene(8, [&] { save->crossSceneSaving = true; });
    EXPECT_FALSE(save->CheckLoadState(2));
    EXPECT_FALSE(save->CheckLoadState(0));
    Prefs::Game_SaveName("");
    EXPECT_TRUE(save->CheckLoadState(2));
    EXPECT_FALSE(save->CheckLoadState(-1));
    EXPECT_FALSE(save->CheckLoadState(3));
}

TEST_F(SaveGameRestoreTest, SnapshotLeavesPlaceLookAndPostureAlone) {
    StartsWith(2, "", "TestScene");
    // A full save is used as the snapshot, so it does contain the position (4, 5, 6). Health
    // becoming 33 shows that the snapshot was applied, and x staying 9 instead of 4 shows that its
    // position was passed over.
    Json snapshot = FullSave();
    SaveGameHandler::_dataBetweenScenes = snapshot;
    BuildScene(8, [&] {
        save->crossSceneSaving = true;
        player->transform().SetPosition({9, 9, 9});
    });
    EXPECT_EQ(health->Health, 33);
    EXPECT_EQ(player->transform().position().x, 9);
}

TEST_F(SaveGameRestoreTest, TwelveSavedSlotsExpandAnInventoryOfEight) {
    StartsWith(2, "", "TestScene");
    Json slots = Json::object();
    // Slot 10 lies past the scene's own eight slots, so item 2 has a place there once the saved
    // count of 12 has enlarged the inventory. Free slots hold the text "null", not a JSON null,
    // just as the handler writes them.
    for (int i = 0; i < 12; ++i) slots["inv_slot_" + std::to_string(i)] = i == 10 ? SlotWith(10, 2, 1) : Json("null");
    SaveGameHandler::_dataBetweenScenes = Snapshot(50, {{"inv_slots_count", 12}, {"slotsData", slots}});
    BuildScene(8, [&] { save->crossSceneSaving = true; });
    Step(2);
    ASSERT_EQ(inventory->Slots.size(), 12u);
    ASSERT_TRUE(inventory->Slots[10].itemData);
    EXPECT_EQ(inventory->Slots[10].itemData->itemID, 2);
    EXPECT_EQ(testinv::StackCount(*inventory), 1);
}

TEST_F(SaveGameRestoreTest, ShortcutKeyEndingInFiveBindsSlotFive) {
    StartsWith(2, "", "TestScene");
    Json slots = Json::object();
    for (int i = 0; i < 8; ++i) slots["inv_slot_" + std::to_string(i)] = i == 5 ? SlotWith(5, 4, 1) : Json("null");
    // The shortcut entry has no slot number of its own; the 5 is the ending of `shortcut_5`. Item
    // 4 also lies in slot 5, so key and slot content agree.
    SaveGameHandler::_dataBetweenScenes =
        Snapshot(50, {{"inv_slots_count", 8},
                      {"slotsData", slots},
                      {"shortcutsData", {{"shortcut_5", {{"itemID", 4}, {"shortcutKey", "Shortcut3"}}}}}});
    BuildScene(8, [&] { save->crossSceneSaving = true; });
    Step(2);
    ASSERT_EQ(inventory->Shortcuts.size(), 1u);
    EXPECT_EQ(inventory->Shortcuts[0].slot, 5);
    EXPECT_EQ(inventory->Shortcuts[0].shortcut, "Shortcut3");
}

TEST_F(SaveGameRestoreTest, UnknownItemIsLoggedAndSkipped) {
    StartsWith(2, "", "TestScene");
    Json slots = Json::object();
    for (int i = 0; i < 8; ++i) slots["inv_slot_" + std::to_string(i)] = Json("null");
    // The scene's database knows the ids 1 to 4, so 99 cannot be resolved. The known item in slot
    // 2 shows that the restore goes on past the bad slot.
    slots["inv_slot_1"] = SlotWith(1, 99, 1);
    slots["inv_slot_2"] = SlotWith(2, 1, 1);
    SaveGameHandler::_dataBetweenScenes = Snapshot(50, {{"inv_slots_count", 8}, {"slotsData", slots}});
    BuildScene(8, [&] { save->crossSceneSaving = true; });
    Step(2);
    EXPECT_EQ(logs.Count("inv_slot_1 names no known item"), 1) << logs.Dump();
    EXPECT_FALSE(inventory->Slots[1].itemData);
    ASSERT_TRUE(inventory->Slots[2].itemData);
    EXPECT_EQ(inventory->Slots[2].itemData->itemID, 1);
}

TEST_F(SaveGameRestoreTest, GameLoadedIsRaisedOnePhysicsStepAfterTheRestore) {
    // A frame is a quarter of a physics step, so the three `Step` calls below end at 0.5, 1.25 and
    // 3.25 physics steps. The event arrives once the first boundary is crossed and is not repeated
    // at later ones.
    frameDelta = 0.25f * engine::Time::fixedDeltaTime();
    StartsWith(2, "", "TestScene");
    SaveGameHandler::_dataBetweenScenes = Snapshot(50);
    int loaded = 0;
    SaveGameHandler::OnGameLoaded.Subscribe([&] { ++loaded; });
    BuildScene(8, [&] { save->crossSceneSaving = true; });
    EXPECT_EQ(loaded, 0);
    Step(2);  // half a physics step
    EXPECT_EQ(loaded, 0);
    Step(3);
    EXPECT_EQ(loaded, 1);
    Step(8);
    EXPECT_EQ(loaded, 1);
}

// A held item keeping one value through the item-switcher section.
class LampProbe : public engine::Component, public Vorlun::Systems::ISaveableArmsItem {
public:
    double fuel = 0;
    // Starts as a text that the test never saves, so a missing `OnLoad` call can be told from one
    // with an empty token.
    Json loaded = "never";
    std::map<std::string, Value> OnSave() override { return {{"fuel", fuel}}; }
    void OnLoad(const Json& token) override { loaded = token; }
};

TEST_F(SaveGameRestoreTest, HeldItemsTravelUnderTheirLowerCaseNameAndClass) {
    engine::TypeRegistry::Get().Add<LampProbe>("LampProbe");
    StartsWith(2, "", "TestScene");
    BuildScene(8, [&] { save->crossSceneSaving = true; });
    auto* lamp = Spawn("Old Oil Lamp", rig)->AddComponent<LampProbe>();
    engine::GameObject* crowbar = Spawn("Crowbar", rig);  // no saveable part: no member
    switcher->ItemList = {engine::Ref<engine::GameObject>(&lamp->gameObject()), engine::Ref<engine::GameObject>(crowbar)};
    switcher->weaponItem = 0;
    lamp->fuel = 0.25;
    save->SaveNextSceneData("TestScene");
    const Json carried = *SaveGameHandler::_dataBetweenScenes;
    // The member key is `switcher_item_` plus the object's name in lower case with underscores for
    // spaces, and the registered class name is the key one level below. The crowbar is in the list
    // but adds no member.
    EXPECT_EQ(carried["itemSwitcherData"].dump(),
              R"({"switcherActiveItem":-1,"switcherWeaponItem":0,"switcher_item_old_oil_lamp":{"LampProbe":{"fuel":0.25}}})");

    // Moved away from the saved 0, so that finding 0 afterwards proves that the load wrote it.
    switcher->weaponItem = -1;
    save->LoadSerializedData(carried);
    EXPECT_EQ(switcher->weaponItem, 0);
    EXPECT_EQ(lamp->loaded.dump(), R"({"fuel":0.25})");
}

TEST_F(SaveGameRestoreTest, ObjectivesComeBackActiveAndTouched) {
    StartsWith(2, "", "TestScene");
    Json snapshot = Snapshot(50);
    // The member keys are objective ids as text. Both counts stay below the 3 set in the scene's
    // objectives.
    snapshot["objectivesData"] = {{"activeObjectives", {{"2", {{"completion", 1}, {"isCompleted", false}}}}},
                                  {"touchedObjectives", {{"3", {{"completion", 2}, {"isCompleted", false}}}}}};
    SaveGameHandler::_dataBetweenScenes = snapshot;
    BuildScene(8, [&] { save->crossSceneSaving = true; });
    Step(2);
    EXPECT_TRUE(objectives->ContainsObjective(2));
    // Without this flag a list lacking objective 3 would pass, because the checks inside the loop
    // would not run.
    bool touchedSeen = false;
    for (const auto& model : objectives->objectives) {
        if (model->identifier == 2) {
            EXPECT_EQ(model->completion, 1);
        }
        if (model->identifier == 3) {
            touchedSeen = true;
            EXPECT_TRUE(model->isTouched);
            EXPECT_EQ(model->completion, 2);
        }
    }
    EXPECT_TRUE(touchedSeen);
    // A touched objective is in the list, yet `ContainsObjective` does not report it.
    EXPECT_FALSE(objectives->ContainsObjective(3));
}

// ---- Files that cannot be restored -------------------------------------------------------------

struct BadFileCase {
    std::string name;
    std::string text;
};

class BadSaveTest : public SaveGameRestoreTest, public ::testing::WithParamInterface<BadFileCase> {};

// A failed restore leaves no half-loaded state: the load state returns to 0, health keeps its
// default, and the starting item is handed out once as in a new game. `lastSave` stays empty, and
// the file is compared byte for byte to show that it was not rewritten.
TEST_P(BadSaveTest, SceneStartsAsANewGameAndTheFileStaysAsItWas) {
    StartsWith(1, "Save0.sav", "TestScene");
    WriteSave("Save0.sav", GetParam().text);
    BuildScene(8, [&] { GiveStartingItem(1); });
    Step(3);
    EXPECT_EQ(logs.Count("The save file Save0.sav could not be restored"), 1) << logs.Dump();
    EXPECT_EQ(Prefs::Game_LoadState(), 0);
    EXPECT_FALSE(SaveGameHandler::GameBeingLoaded);
    EXPECT_EQ(testinv::Carried(*inventory, 1), 1);
    EXPECT_EQ(testinv::StackCount(*inventory), 1);
    EXPECT_EQ(health->Health, 100);
    EXPECT_TRUE(save->lastSave.empty());
    EXPECT_EQ(ReadFile(SaveFolder() + "Save0.sav"), GetParam().text);
    EXPECT_EQ(Count("game loaded from Save0.sav"), 0);
}

// The first three give no usable root object: a dump cut after 40 characters, bytes that are not
// JSON, and an array. The others parse and fail deeper, where the player section, the slot map or
// the health value has the wrong type.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadSaveTest,
    ::testing::Values(BadFileCase{"truncated", FullSave().dump().substr(0, 40)}, BadFileCase{"not_json", "\x01\x02garbage"},
                      BadFileCase{"not_an_object", "[1, 2, 3]"},
                      BadFileCase{"player_section_wrong_shape", R"({"scene":"TestScene","playerData":5})"},
                      BadFileCase{"slots_wrong_shape", R"({"inventoryData":{"inv_slots_count":8,"slotsData":[1]}})"},
                      BadFileCase{"health_wrong_shape", R"({"playerData":{"playerHealth":"lots"}})"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(SaveGameRestoreTest, FileRestorePlacesThePlayerAndAppliesFixedBlocks) {
    if (!StoreHasFiles()) GTEST_SKIP() << "the JSON store reads no files yet";
    Json document = FullSave();
    // This member name must equal the key registered in `constantSaveables` below, since that ties
    // the block to its component. A new volume writes false, so true at the end comes from the
    // file.
    document["saveablesData"] = {{"Autosave_fixed", {{"isSaved", true}}}};
    WriteSave("Save1.sav", document.dump(2));
    StartsWith(1, "Save1.sav", "TestScene");
    Autosave* volume = Spawn("AutosaveVolume")->AddComponent<Autosave>();
    BuildScene(8, [&] {
        save->constantSaveables.emplace_back(SaveableDataPair::DataBlockType::Attribute, "Autosave_fixed", volume,
                                             std::vector<std::string>{"isSaved"});
    });
    EXPECT_TRUE(SaveGameHandler::GameBeingLoaded);
    // `GameBeingLoaded` is already set when `BuildScene` returns, but the file's values may come
    // later; `lastSave` is the sign that they are in place.
    RunUntil([&] { return save->lastSave == "Save1.sav"; }, 30, "the restore");
    EXPECT_EQ(health->Health, 33);
    EXPECT_EQ(player->transform().position().y, 5);
    EXPECT_EQ(look->GetRotation().x, 10);
    EXPECT_TRUE(volume->isSaved);
    // A used snapshot sets the load state back to 0, whereas a file load leaves it at 1.
    EXPECT_EQ(Prefs::Game_LoadState(), 1);
    EXPECT_EQ(Count("game loaded from Save1.sav"), 1);
}

}  // namespace
}  // namespace testsave
