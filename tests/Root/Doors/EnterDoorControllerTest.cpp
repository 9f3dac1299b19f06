/*
 * Checks what an exit door hands over when the player leaves. Enter stores the door's number, or
 * none, in the static NextEnterNumber and starts the change of level, which goes through the
 * SceneLoader scene with the target's name kept in the preferences. Without cross-scene saving it
 * does neither.
 */
#include "Root/Doors/Scripts/EnterDoorController.h"

#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"

#include "Engine/Storage/Preferences.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A game scene whose save game carries state across scenes, and an exit door to the street.
class EnterDoorControllerTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        engine::Runtime::Get().SetSceneRegistry({{"SceneLoader", "", 0}, {"StreetScene", "", 1}});
        // Reports success without building anything, so the scenes load empty.
        engine::Runtime::Get().SetSceneBuilder(
            [](const engine::SceneEntry&, engine::Scene&, std::string&) { return true; });
        // Enter does nothing without this flag; the last test switches it off again.
        save->crossSceneSaving = true;
        // A leftover LevelToLoad would spoil the check that the key is absent.
        engine::Prefs().DeleteAll();
        door = Spawn("Main entrance")->AddComponent<EnterDoorController>();
        door->nextSceneName = "StreetScene";
    }
    std::string ActiveScene() const { return engine::Runtime::Get().activeScene()->name(); }

    EnterDoorController* door = nullptr;
};

TEST_F(EnterDoorControllerTest, EnterChangesTheLevelWithTheDoorsNumber) {
    door->enterNumber = 2;
    door->Enter();
    EXPECT_EQ(Manager::NextEnterNumber, std::optional<int>(2));
    RunUntil([&] { return ActiveScene() == "SceneLoader"; }, 5, "loader");
    EXPECT_EQ(engine::Prefs().GetString("LevelToLoad"), "StreetScene");
    EXPECT_EQ(engine::Prefs().GetInt("LoadState", -1), 2);
}

TEST_F(EnterDoorControllerTest, ADoorWithoutNumberSendsNone) {
    // An old number has to be overwritten with none, or the next scene could take it for this
    // door's.
    Manager::NextEnterNumber = 7;
    door->Enter();
    EXPECT_EQ(Manager::NextEnterNumber, std::nullopt);
}

TEST_F(EnterDoorControllerTest, WithoutCrossSceneSavingNothingHappens) {
    save->crossSceneSaving = false;
    door->enterNumber = 3;
    door->Enter();
    // Gives a delayed scene change a few frames in which to show itself.
    Step(3);
    EXPECT_EQ(Manager::NextEnterNumber, std::nullopt);
    EXPECT_NE(ActiveScene(), "SceneLoader");
    EXPECT_FALSE(engine::Prefs().HasKey("LevelToLoad"));
}

}  // namespace
