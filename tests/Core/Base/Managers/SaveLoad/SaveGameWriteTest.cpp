/*
 * Checks what the handler collects, how it numbers its files, and what a finished, failed or
 * queued write changes. A test builds the scene, lets it run a frame where needed, fills it with
 * known values, and then either takes the document from memory or asks for a save and waits until
 * `IsWriting` is false. The results show up in several places that must agree: the file,
 * `lastSave`, the save name preference, the `OnGameSaved` event and the observed line. Tests that
 * depend on real file content or a real write failure first ask `StoreHasFiles` and skip without
 * it.
 */
#include "Core/Base/Managers/SaveLoad/Autosave.h"

#include "tests/Core/Base/Managers/SaveLoad/SaveGameScene.h"
#include "tests/Host/CaseName.h"

#include "Core/Base/UI/Objective/ObjectiveModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace testsave {
namespace {

using Vorlun::Systems::Autosave;
using Vorlun::Systems::SaveableDataPair;

// `Json` keeps members in insertion order, so comparing this list checks the order of the members
// as well as their names.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

class SaveGameWriteTest : public SaveGameTest {
protected:
    // A fixed autosave volume registered with the scene's list, as an authored scene has it.
    Autosave* AddFixedAutosave(const std::string& key = "Autosave_0123456789abcdef0123456789abcdef") {
        // Needs `BuildScene` first, because it adds to the handler's list. `key` becomes the
        // member name under `saveablesData`, and `isSaved` is the one attribute written for it.
        auto* volume = Spawn("AutosaveVolume")->AddComponent<Autosave>();
        save->constantSaveables.emplace_back(SaveableDataPair::DataBlockType::Attribute, key, volume,
                                             std::vector<std::string>{"isSaved"});
        return volume;
    }
    void FillScene() {
        // The values differ from the defaults, so they can be recognised in the output.
        // `AddItemToSlot` takes slot, item and amount: the second call puts four of item 3 into
        // slot 3.
        player->transform().SetPosition({1, 2, 3});
        look->SetRotation({30, -10});
        health->Health = 75;
        inventory->AddItemToSlot(0, 1, 1);
        inventory->AddItemToSlot(3, 3, 4);
        objectives->AddObjective(2, 0, false);
    }
};

TEST_F(SaveGameWriteTest, FullDocumentHoldsItsMembersInOrder) {
    BuildScene();
    AddFixedAutosave();
    Step();
    FillScene();
    const Json document = SaveGameHandlerTestAccess::Document(*save, true);
    // `saveablesData` is there because a fixed volume was registered; a scene without one writes
    // no such member.
    EXPECT_EQ(Keys(document), (std::vector<std::string>{"scene", "levelName", "levelNameKey", "dateTime", "playerData",
                                                        "itemSwitcherData", "inventoryData", "objectivesData",
                                                        "saveablesData"}));
    EXPECT_EQ(document["scene"], "TestScene");
    EXPECT_EQ(document["levelName"], "TestScene");
    EXPECT_TRUE(document["levelNameKey"].is_null());
    // An exact text can be expected because the test clock stands still.
    EXPECT_EQ(document["dateTime"], "2026-01-05 10:00:00");
    EXPECT_EQ(Keys(document["playerData"]),
              (std::vector<std::string>{"playerPosition", "cameraRotation", "characterState", "playerHealth"}));
    // Comparing the dumped text also fixes the number form: 1.0 must not turn into 1. The health
    // check below compares by value, so there 75 and 75.0 are equal.
    EXPECT_EQ(document["playerData"]["playerPosition"].dump(), R"({"x":1.0,"y":2.0,"z":3.0})");
    EXPECT_EQ(document["playerData"]["playerHealth"], 75);
    EXPECT_EQ(Keys(document["itemSwitcherData"]), (std::vector<std::string>{"switcherActiveItem", "switcherWeaponItem"}));
    EXPECT_EQ(Keys(document["inventoryData"]), (std::vector<std::string>{"inv_slots_count", "slotsData"}));
    EXPECT_EQ(Keys(document["objectivesData"]), (std::vector<std::string>{"activeObjectives", "touchedObjectives"}));
    EXPECT_EQ(document["objectivesData"]["activeObjectives"].dump(), R"({"2":{"completion":0,"isCompleted":false}})");
    EXPECT_EQ(document["saveablesData"].dump(), R"({"Autosave_0123456789abcdef0123456789abcdef":{"isSaved":false}})");
}

TEST_F(SaveGameWriteTest, EightSlotsWriteTheOccupiedOnesAsObjectsAndTheRestAsNullText) {
    BuildScene(8);
    Step();
    FillScene();
    // Copied by value, because the document is a temporary and a reference into it would dangle
    // after this statement.
    const Json slots = SaveGameHandlerTestAccess::Document(*save, true)["inventoryData"]["slotsData"];
    ASSERT_EQ(slots.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const Json& slot = slots["inv_slot_" + std::to_string(i)];
        if (i == 0 || i == 3) {
            ASSERT_TRUE(slot.is_object()) << i;
            EXPECT_EQ(Keys(slot), (std::vector<std::string>{"slotID", "itemID", "itemAmount", "itemData"})) << i;
            EXPECT_EQ(slot["slotID"], i);
            EXPECT_TRUE(slot["itemData"].contains("data"));
        } else {
            // This compares with a JSON string of four letters; a real JSON null would fail here.
            EXPECT_EQ(slot, "null") << i;
        }
    }
    EXPECT_EQ(slots["inv_slot_3"]["itemID"], 3);
    EXPECT_EQ(slots["inv_slot_3"]["itemAmount"], 4);
}

TEST_F(SaveGameWriteTest, SnapshotHoldsOnlyHealthAndTheCarriedSections) {
    BuildScene();
    Step();
    FillScene();
    int saved = 0;
    SaveGameHandler::OnGameSaved.Subscribe([&] { ++saved; });
    // The snapshot is ready when this call returns, so no waiting is needed, and `OnGameSaved` is
    // raised for it just as for a written file.
    save->SaveNextSceneData("NextScene");
    ASSERT_TRUE(SaveGameHandler::_dataBetweenScenes.has_value());
    const Json& snapshot = *SaveGameHandler::_dataBetweenScenes;
    EXPECT_EQ(Keys(snapshot),
              (std::vector<std::string>{"playerData", "itemSwitcherData", "inventoryData", "objectivesData"}));
    // The whole section is compared, so position, rotation or posture slipping into the snapshot
    // would fail here.
    EXPECT_EQ(snapshot["playerData"].dump(), R"({"playerHealth":75.0})");
    EXPECT_EQ(saved, 1);
}

TEST_F(SaveGameWriteTest, MissingFixedComponentStopsOnlyTheFullSave) {
    BuildScene();
    Autosave* volume = AddFixedAutosave("Autosave_gone");
    Step();
    // The registered entry stays in the handler's list while its component goes away during the
    // next step. A full save needs that component and stops before it has changed name,
    // preference, event or file. The snapshot holds no fixed blocks, so the same scene can still
    // hand over its state.
    engine::Destroy(&volume->gameObject());
    Step();
    int saved = 0;
    SaveGameHandler::OnGameSaved.Subscribe([&] { ++saved; });
    save->SaveSerializedData(true);
    // Gives a write that was wrongly started time to show itself before the checks.
    Step(3);
    EXPECT_EQ(logs.Count("Autosave_gone"), 1) << logs.Dump();
    EXPECT_FALSE(Prefs::Exist(Prefs::LOAD_SAVE_NAME));
    EXPECT_TRUE(save->lastSave.empty());
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(observed.empty());
    EXPECT_FALSE(std::filesystem::exists(SaveFolder() + "Save0.sav"));

    save->SaveNextSceneData("NextScene");
    EXPECT_TRUE(SaveGameHandler::_dataBetweenScenes.has_value());
    EXPECT_EQ(saved, 1);
}

TEST_F(SaveGameWriteTest, FinishedSaveSetsTheNameThePreferenceAndTheFileLine) {
    BuildScene();
    Step();
    // A leftover snapshot is planted so that the check below can see a finished full save clear
    // it.
    SaveGameHandler::_dataBetweenScenes = Json::object();
    int saved = 0;
    SaveGameHandler::OnGameSaved.Subscribe([&] { ++saved; });
    save->SaveSerializedData(true);
    RunUntil([&] { return !save->IsWriting(); }, 30, "the write");
    EXPECT_EQ(save->lastSave, "Save0.sav");
    EXPECT_EQ(Prefs::Game_SaveName(), "Save0.sav");
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(SaveGameHandler::_dataBetweenScenes.has_value());
    EXPECT_EQ(Count("Data/SavedGame/Save0.sav written"), 1);
}

// ---- Numbered names -----------------------------------------------------------------------------

struct NameCase {
    std::string name;
    std::vector<std::string> present;
    std::string expected;
};

class SaveNameTest : public SaveGameTest, public ::testing::WithParamInterface<NameCase> {};

// Numbering starts from the count of save files and moves up while the name is taken. With Save0
// and Save2 present the count is 2, Save2 is taken, and the result is Save3. With Save1 alone the
// count is 1, Save1 is taken, and Save2 follows. A text file does not raise the count. The `{}`
// content shows that choosing a name leaves existing files alone.
TEST_P(SaveNameTest, NextNameCountsTheSavesAndSkipsTakenOnes) {
    BuildScene();
    for (const std::string& file : GetParam().present) WriteSave(file, "{}");
    EXPECT_EQ(SaveGameHandlerTestAccess::NextSaveName(*save), GetParam().expected);
    EXPECT_TRUE(std::filesystem::is_directory(SaveFolder()));
    for (const std::string& file : GetParam().present) EXPECT_EQ(ReadFile(SaveFolder() + file), "{}") << file;
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveNameTest,
    ::testing::Values(NameCase{"new_folder", {}, "Save0.sav"}, NameCase{"after_one", {"Save0.sav"}, "Save1.sav"},
                      NameCase{"first_deleted", {"Save1.sav"}, "Save2.sav"},
                      NameCase{"middle_deleted", {"Save0.sav", "Save2.sav"}, "Save3.sav"},
                      NameCase{"other_files_not_counted", {"Save0.sav", "notes.txt"}, "Save1.sav"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Files (need the JSON store's writes) ---------------------------------------------------------

TEST_F(SaveGameWriteTest, SavesIntoANewFolderAreSave0Save1Save2) {
    if (!StoreHasFiles()) GTEST_SKIP() << "the JSON store writes no files yet";
    BuildScene();
    Step();
    for (int i = 0; i < 3; ++i) {
        save->SaveSerializedData(true);
        // Waiting inside the loop means that each file is finished before the next name is chosen.
        RunUntil([&] { return !save->IsWriting(); }, 60, "the write");
    }
    EXPECT_TRUE(SaveExists("Save0.sav"));
    EXPECT_TRUE(SaveExists("Save1.sav"));
    EXPECT_TRUE(SaveExists("Save2.sav"));
    EXPECT_EQ(save->lastSave, "Save2.sav");
    const auto written = Kestrane::Json::JsonManager::Json(ReadFile(SaveFolder() + "Save0.sav"));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(Keys(*written), (std::vector<std::string>{"scene", "levelName", "levelNameKey", "dateTime", "playerData",
                                                        "itemSwitcherData", "inventoryData", "objectivesData"}));
}

TEST_F(SaveGameWriteTest, DeletedSaveIsNotOverwrittenByTheNextOne) {
    if (!StoreHasFiles()) GTEST_SKIP() << "the JSON store writes no files yet";
    BuildScene();
    Step();
    for (int i = 0; i < 3; ++i) {
        save->SaveSerializedData(true);
        RunUntil([&] { return !save->IsWriting(); }, 60, "the write");
    }
    const std::string third = ReadFile(SaveFolder() + "Save2.sav");
    // Two files remain, so the plain count would give Save2, which still exists; the search moves
    // on to Save3. The changed health makes an overwritten Save2 differ from the text read before.
    std::filesystem::remove(SaveFolder() + "Save1.sav");
    health->Health = 12;
    save->SaveSerializedData(true);
    RunUntil([&] { return !save->IsWriting(); }, 60, "the write");
    EXPECT_EQ(ReadFile(SaveFolder() + "Save2.sav"), third);
    EXPECT_TRUE(SaveExists("Save3.sav"));
    EXPECT_EQ(save->lastSave, "Save3.sav");
}

TEST_F(SaveGameWriteTest, SaveAskedForDuringAWriteKeepsItsMomentAndIsWrittenAfter) {
    if (!StoreHasFiles()) GTEST_SKIP() << "the JSON store writes no files yet";
    BuildScene();
    Step();
    health->Health = 50;
    save->SaveSerializedData(true);
    // Health changes after each request to show when the state is taken. The first save holds 50
    // and the second 20, so each document is collected at the call, even while the first write is
    // still under way. The final 5 appears in neither.
    health->Health = 20;
    save->SaveSerializedData(true);
    health->Health = 5;
    // One wait covers both saves, because `IsWriting` stays true until the queued one is done too.
    RunUntil([&] { return !save->IsWriting(); }, 60, "both writes");
    const auto first = Kestrane::Json::JsonManager::Json(ReadFile(SaveFolder() + "Save0.sav"));
    const auto second = Kestrane::Json::JsonManager::Json(ReadFile(SaveFolder() + "Save1.sav"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ((*first)["playerData"]["playerHealth"], 50);
    EXPECT_EQ((*second)["playerData"]["playerHealth"], 20);
    EXPECT_EQ(save->lastSave, "Save1.sav");
    EXPECT_EQ(Count("Data/SavedGame/Save0.sav written"), 1);
    EXPECT_EQ(Count("Data/SavedGame/Save1.sav written"), 1);
}

TEST_F(SaveGameWriteTest, FailedWriteNamesTheFileAndChangesNothing) {
    if (!StoreHasFiles()) GTEST_SKIP() << "the JSON store writes no files yet";
    BuildScene();
    Step();
    // A file where the save folder should be: neither the folder nor the save can be made.
    std::filesystem::create_directories(std::filesystem::path(SaveFolder()).parent_path().parent_path());
    // `SaveFolder` ends in a separator, so one `parent_path` just removes that and names the
    // folder itself, while the two above give the directory around it. The plain file made here
    // takes the folder's name and blocks it.
    std::ofstream(std::filesystem::path(SaveFolder()).parent_path()) << "in the way";
    // A name from an earlier save, so an unchanged preference can be told from one that was never
    // set.
    Prefs::Game_SaveName("Save7.sav");
    int saved = 0;
    SaveGameHandler::OnGameSaved.Subscribe([&] { ++saved; });
    save->SaveSerializedData(true);
    RunUntil([&] { return !save->IsWriting(); }, 60, "the write");
    // At least one message is required; further ones about the same failure are accepted.
    EXPECT_GE(logs.Count("Could not write the save file Save0.sav"), 1) << logs.Dump();
    EXPECT_EQ(Prefs::Game_SaveName(), "Save7.sav");
    EXPECT_TRUE(save->lastSave.empty());
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(observed.empty());
}

}  // namespace
}  // namespace testsave
