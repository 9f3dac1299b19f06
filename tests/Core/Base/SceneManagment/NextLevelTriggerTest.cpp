/*
 * Fires a level exit by use or by touch and checks whether the scene changes, which preference
 * keys are written and whether the exit counts as fired. The normal path writes the destination to
 * the preferences and enters the loading scene; the simple path loads the destination directly. A
 * refused change must leave isChanging false, because a fired exit ignores later calls. The
 * fixture supplies the scene list, an empty scene builder and the saving switch that the normal
 * path depends on.
 */
#include "Core/Base/SceneManagment/NextLevelTrigger.h"

#include "Core/Base/SceneManagment/SceneManagmentTypes.h"
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"
#include "tests/Host/CaseName.h"

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Storage/Preferences.h"

namespace {

using Vorlun::Systems::NextLevelTrigger;

// Adds an exit leading to Level2 and a collider on the player to the game manager's scene. Tests
// then alter one condition at a time, such as the saving switch or the scene list.
class NextLevelTriggerTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        RegisterSceneManagmentTypes();
        engine::Runtime::Get().SetSceneRegistry({{"SceneLoader", "", 0}, {"Level2", "", 1}});
        // Reports success without building anything, so a scene change needs no level data and
        // only the active scene's name matters.
        engine::Runtime::Get().SetSceneBuilder(
            [](const engine::SceneEntry&, engine::Scene&, std::string&) { return true; });
        save->crossSceneSaving = true;
        // Preferences outlast a single test, so old keys are cleared. Otherwise the checks for
        // absent keys could see those of an earlier change.
        engine::Prefs().DeleteAll();
        exit = Spawn("Exit")->AddComponent<NextLevelTrigger>();
        exit->nextLevelName = "Level2";
        playerCollider = player->AddComponent<engine::BoxCollider>();
        Step();
    }
    std::string ActiveScene() const { return engine::Runtime::Get().activeScene()->name(); }
    // The level change's keys are written once the fade is done; the loader follows.
    bool Changed() { return RunUntil([&] { return ActiveScene() == "SceneLoader"; }, 10, "loader"); }

    NextLevelTrigger* exit = nullptr;
    engine::BoxCollider* playerCollider = nullptr;
};

// One way of setting off the exit: byUse selects a direct use, otherwise the player's collider
// enters the trigger.
struct FireCase {
    const char* name;
    bool byUse;
};

class NextLevelTriggerFireTest : public NextLevelTriggerTest, public ::testing::WithParamInterface<FireCase> {
protected:
    void Fire() {
        if (GetParam().byUse) {
            exit->UseObject();
        } else {
            exit->OnTriggerEnter(*playerCollider);
        }
    }
};

TEST_P(NextLevelTriggerFireTest, FiresOnceAndHandsOverThroughTheLoadingScene) {
    // Touch needs triggerChange, while use must work without it, so each way runs with the setting
    // it needs or can do without.
    exit->triggerChange = !GetParam().byUse;
    Fire();
    EXPECT_TRUE(exit->isChanging);
    // A second use while the change runs starts nothing: with the carrying switched off it would
    // be refused and say so.
    save->crossSceneSaving = false;
    Fire();
    EXPECT_FALSE(logs.Contains("did not start")) << logs.Dump();
    ASSERT_TRUE(Changed());
    EXPECT_EQ(engine::Prefs().GetString("LevelToLoad"), "Level2");
    // The default of -1 differs from the expected value, so a key that was not written fails the
    // check.
    EXPECT_EQ(engine::Prefs().GetInt("LoadState", -1), 2);
}

// Test names in this framework allow only letters, digits and underscores, so the readable case
// text goes through a helper together with its index.
INSTANTIATE_TEST_SUITE_P(Ways, NextLevelTriggerFireTest,
                         ::testing::Values(FireCase{"used", true}, FireCase{"walked into", false}),
                         [](const ::testing::TestParamInfo<FireCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// Two near misses, each lacking one condition: first the right collider with triggerChange off,
// then triggerChange on with a crate's collider.
TEST_F(NextLevelTriggerTest, WalkingInDoesNothingWithoutTriggerChangeOrForOtherColliders) {
    exit->OnTriggerEnter(*playerCollider);
    auto* crate = Spawn("Crate")->AddComponent<engine::BoxCollider>();
    exit->triggerChange = true;
    exit->OnTriggerEnter(*crate);
    // Waits a few frames so that a change starting late would also show.
    Step(5);
    EXPECT_FALSE(exit->isChanging);
    EXPECT_FALSE(engine::Prefs().HasKey("LevelToLoad"));
}

// The flag may be set only once a change has really started. If the refusal set it, the second use
// would be ignored and the player could not leave.
TEST_F(NextLevelTriggerTest, ARefusedChangeIsNotMarkedFiredSoTheExitWorksLater) {
    save->crossSceneSaving = false;
    exit->UseObject();
    Step(5);
    EXPECT_FALSE(exit->isChanging);
    EXPECT_EQ(logs.Count("[NextLevelTrigger] The change to \"Level2\" did not start"), 1) << logs.Dump();
    EXPECT_FALSE(engine::Prefs().HasKey("LevelToLoad"));

    save->crossSceneSaving = true;
    exit->UseObject();
    EXPECT_TRUE(exit->isChanging);
    EXPECT_TRUE(Changed());
}

// Level2 itself is listed here, yet the exit must not skip to it when the loading scene is absent.
TEST_F(NextLevelTriggerTest, WithoutTheLoadingSceneListedTheExitStaysUnfired) {
    engine::Runtime::Get().SetSceneRegistry({{"Level2", "", 1}});
    exit->UseObject();
    Step(5);
    EXPECT_FALSE(exit->isChanging);
    EXPECT_NE(ActiveScene(), "Level2");
}

TEST_F(NextLevelTriggerTest, SimpleChangeLoadsTheSceneDirectlyWithoutKeys) {
    exit->simpleChange = true;
    exit->nextLevelName = "Missing";
    exit->UseObject();
    Step();
    EXPECT_FALSE(exit->isChanging);  // an unlisted scene is no change

    exit->nextLevelName = "Level2";
    exit->UseObject();
    // The flag is set within the call, while the new scene becomes active in the next frame.
    EXPECT_TRUE(exit->isChanging);
    Step();
    EXPECT_EQ(ActiveScene(), "Level2");
    EXPECT_FALSE(engine::Prefs().HasKey("LevelToLoad"));
}

TEST_F(NextLevelTriggerTest, WithoutAGameManagerItSaysSoAndChangesNothing) {
    engine::Destroy(managerObject);
    // The manager has to be gone before the new exit is created, since the exit looks for it on
    // creation: the message is expected before another frame runs.
    Step();
    auto* orphan = Spawn("OrphanExit")->AddComponent<NextLevelTrigger>();
    EXPECT_TRUE(logs.Contains("[NextLevelTrigger] Could not find Vorlun_GameManager reference!")) << logs.Dump();
    orphan->UseObject();
    EXPECT_TRUE(logs.Contains("[NextLevelTrigger] GameManager script does not found!"));
    EXPECT_FALSE(orphan->isChanging);
}

}  // namespace
