/*
 * Drives an autosave volume by calling its trigger handler directly and counts the saves that
 * complete. The set-up builds the save scene first, because the player's collider is added to an
 * object from it, then registers the volume's flag with the save game under a fixed key. The tests
 * follow that flag: it is set by a completed save, restored from saved data, and left clear when a
 * save is refused or its write fails.
 */
#include "Core/Base/Managers/SaveLoad/Autosave.h"

#include "tests/Core/Base/Managers/SaveLoad/SaveGameScene.h"

#include "Engine/Physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace testsave {
namespace {

using Vorlun::Systems::Autosave;
using Vorlun::Systems::SaveableDataPair;

class AutosaveTest : public SaveGameTest {
protected:
    void SetUp() override {
        SaveGameTest::SetUp();
        BuildScene();
        playerCollider = player->AddComponent<engine::BoxCollider>();
        engine::GameObject* other = Spawn("Crate");
        crateCollider = other->AddComponent<engine::BoxCollider>();
        volume = Spawn("AutosaveVolume")->AddComponent<Autosave>();
        save->constantSaveables.emplace_back(SaveableDataPair::DataBlockType::Attribute, "Autosave_fixed", volume,
                                             std::vector<std::string>{"isSaved"});
        // The counter rises only when the save game announces a finished save, so refused and
        // failed ones leave it alone.
        SaveGameHandler::OnGameSaved.Subscribe([this] { ++saves; });
        Step();
    }
    void Enter(engine::Collider& who) {
        volume->OnTriggerEnter(who);
        // The save is not finished when the handler returns, so a few frames pass before anything
        // is checked.
        Step(3);
    }

    engine::BoxCollider* playerCollider = nullptr;
    engine::BoxCollider* crateCollider = nullptr;
    Autosave* volume = nullptr;
    int saves = 0;
};

TEST_F(AutosaveTest, FindsTheSaveGameAndMarksItsFlagSaveable) {
    EXPECT_EQ(volume->saveGame.Get(), save);
    const engine::FieldInfo* field = engine::TypeRegistry::Get().Of<Autosave>()->FindField("isSaved");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->saveable);
}

TEST_F(AutosaveTest, PlayerEnteringTwiceSavesOnceAndTheSaveRecordsTheVolumeAsUsed) {
    // The crate shows that a collider other than the player's does not trigger a save.
    Enter(*crateCollider);
    EXPECT_EQ(saves, 0);
    Enter(*playerCollider);
    Enter(*playerCollider);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(volume->isSaved);
    EXPECT_EQ(SaveGameHandlerTestAccess::Document(*save, true)["saveablesData"]["Autosave_fixed"].dump(),
              R"({"isSaved":true})");
}

TEST_F(AutosaveTest, VolumeRestoredFromItsOwnSaveDoesNotFireAgain) {
    Enter(*playerCollider);
    const Json stored = SaveGameHandlerTestAccess::Document(*save, true)["saveablesData"]["Autosave_fixed"];
    // The same volume in a freshly started scene, its block restored from that save.
    auto* restored = Spawn("RestoredVolume")->AddComponent<Autosave>();
    const engine::FieldInfo* field = engine::TypeRegistry::Get().Of<Autosave>()->FindField("isSaved");
    // Restores the flag through the save game's own conversion from JSON, as the second volume
    // would get it. The count then stays at the 1 from the first volume.
    SaveGameHandler::SetValue(*restored, *field, stored["isSaved"]);
    restored->OnTriggerEnter(*playerCollider);
    Step(3);
    EXPECT_EQ(saves, 1);
}

TEST_F(AutosaveTest, RefusedSaveLeavesTheVolumeReadyAgain) {
    auto* doomed = Spawn("Doomed")->AddComponent<Autosave>();
    save->constantSaveables.emplace_back(SaveableDataPair::DataBlockType::Attribute, "Autosave_doomed", doomed,
                                         std::vector<std::string>{"isSaved"});
    // The save list still names this component after it is destroyed, which makes the whole save
    // be refused and its key be logged once.
    engine::Destroy(&doomed->gameObject());
    Step();
    Enter(*playerCollider);
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(volume->isSaved);
    EXPECT_EQ(logs.Count("Autosave_doomed"), 1) << logs.Dump();
}

TEST_F(AutosaveTest, FailedWriteLeavesTheVolumeReadyAgain) {
    if (!StoreHasFiles()) GTEST_SKIP() << "the JSON store writes no files yet";
    const std::filesystem::path folder = std::filesystem::path(save->SerializationPath()).parent_path();
    std::filesystem::create_directories(folder.parent_path());
    // A plain file now sits where the save folder belongs, so the folder cannot be created and the
    // write fails.
    std::ofstream(folder) << "in the way";
    Enter(*playerCollider);
    RunUntil([&] { return !save->IsWriting(); }, 60, "the write");
    Step();
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(volume->isSaved);
    // With the path free again the same volume must save on the next entry, which proves that the
    // failure did not use it up.
    std::filesystem::remove(folder);
    Enter(*playerCollider);
    RunUntil([&] { return !save->IsWriting(); }, 60, "the write");
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(volume->isSaved);
}

}  // namespace
}  // namespace testsave
