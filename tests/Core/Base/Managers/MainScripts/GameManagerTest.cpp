/*
 * Checks how the manager steers the game: scene start, pause and inventory, the player lock, the
 * death panel, level changes, retry and the greyscale effect. Derived fixtures change the scene
 * through constructor flags or Configure, both of which take effect before the scene starts, while
 * a test body works on a started scene. Pausing, opening the inventory and dying all end in the
 * same locking of player scripts, so many tests check that whatever was switched off comes back.
 * Time scale, cursor, preferences, the metrics queue and NextEnterNumber are shared beyond one
 * manager, so tests set them first or compare with an earlier reading.
 */
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"
#include "tests/Core/Base/ArmsItems/FakeHeldItem.h"

#include "Core/Base/SceneManagment/UIFadePanel.h"
#include "Core/Interfaces/IPauseEvent.h"
#include "Root/Scrap/Scripts/InventoryManager.h"
#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Core/Time.h"
#include "Engine/Platform/Cursor.h"
#include "Engine/Rendering/ColorGrading.h"
#include "Engine/Rendering/PostProcessProfile.h"
#include "Engine/Rendering/Volume.h"
#include "Engine/Storage/Preferences.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/EventSystem.h"

#include <optional>
#include <vector>

namespace {

// Records the pause messages in order, so a test can check both their values and their number; an
// empty list means that it was never told. It is a component so that the manager can find it in
// the scene at start.
class PauseListener : public engine::Component, public Vorlun::Systems::IPauseEvent {
public:
    void OnPauseEvent(bool isPaused) override { calls.push_back(isPaused); }
    std::vector<bool> calls;
};

}  // namespace

TEST_F(GameManagerTest, SceneStartSetsUpHudAndFreesThePlayer) {
    EXPECT_FALSE(Active(manager->gamePanels.TabButtonPanel));
    EXPECT_FALSE(Active(manager->gamePanels.HintMessagePanel));
    EXPECT_FALSE(Active(manager->gamePanels.ExaminePanel));
    EXPECT_FALSE(Active(manager->gamePanels.InteractPanel));
    EXPECT_FALSE(saveIcon->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(saveIcon->alpha, 0);
    EXPECT_TRUE(Active(manager->gamePanels.MainGamePanel));
    // The start must leave the player free to act. Note that inUse works the other way round from
    // the other flags: false means that interaction is available.
    EXPECT_TRUE(controller->isControllable);
    EXPECT_TRUE(scripts->ScriptEnabledGlobal);
    EXPECT_TRUE(scripts->ScriptGlobalState);
    EXPECT_TRUE(icons->IsVisibleGlobal);
    EXPECT_FALSE(interact->inUse);
    EXPECT_FALSE(engine::Cursor::Instance().visible());
    EXPECT_EQ(engine::Cursor::Instance().lockState(), engine::Cursor::LockMode::Locked);
    EXPECT_EQ(manager->currentScene, engine::Runtime::Get().activeScene()->name());
}

TEST_F(GameManagerTest, PauseWithInventoryOpenKeepsItAndResumeClosesIt) {
    // Sent through the input actions, not by calling the handler, so the binding is covered too.
    // Opening the inventory switches off examining, crosshair, movement and icons, and all of
    // these must be restored later.
    Tap("<Gamepad>/select");  // Inventory
    ASSERT_TRUE(manager->isInventoryShown);
    EXPECT_TRUE(Active(manager->gamePanels.TabButtonPanel));
    EXPECT_FALSE(Active(manager->gamePanels.MiscPanel));
    EXPECT_FALSE(examine->enabled());
    EXPECT_FALSE(crosshair->enabled());
    EXPECT_FALSE(controller->isControllable);
    EXPECT_FALSE(icons->IsVisibleGlobal);

    // Pausing on top of an open inventory keeps its flag and panel, and adds the pause panel and
    // the time stop.
    Tap("<Gamepad>/start");  // Pause
    ASSERT_TRUE(manager->isPaused);
    EXPECT_TRUE(Active(manager->gamePanels.TabButtonPanel));
    EXPECT_TRUE(Active(manager->gamePanels.PauseGamePanel));
    EXPECT_FALSE(Active(manager->gamePanels.MainGamePanel));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);

    // One press undoes both states. If resume left the inventory open, the player would stay
    // locked although time runs again.
    Tap("<Gamepad>/start");
    EXPECT_FALSE(manager->isPaused);
    EXPECT_FALSE(manager->isInventoryShown);
    EXPECT_FALSE(Active(manager->gamePanels.TabButtonPanel));
    EXPECT_TRUE(Active(manager->gamePanels.MiscPanel));
    EXPECT_TRUE(examine->enabled());
    EXPECT_TRUE(crosshair->enabled());
    EXPECT_TRUE(controller->isControllable);
    EXPECT_TRUE(icons->IsVisibleGlobal);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GameManagerTest, ToggleInputsAreIgnoredInTheirBlockingStates) {
    // The first flags set up the state and pressed tells a press from a release. The last two say
    // whether the pause flag should flip and whether the inventory panel should open.
    struct Case {
        const char* name;
        bool dead, cutsceneRuns, paused, examining, pressed;
        bool pauseWorks, inventoryWorks;
    };
    // Pausing has to work while paused, since the same input resumes. Examining blocks the
    // inventory but not the pause; death and cutscenes block both.
    const Case cases[] = {
        {"free", false, false, false, false, true, true, true},
        {"dead", true, false, false, false, true, false, false},
        {"cutscene", false, true, false, false, true, false, false},
        {"paused", false, false, true, false, true, true, false},
        {"examining", false, false, false, true, true, true, false},
        {"release", false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        health->isDead = c.dead;
        cutscene->cutsceneRunning = c.cutsceneRuns;
        manager->isExamining = c.examining;
        manager->isPaused = c.paused;
        // One manager serves all the cases, so the panel is closed first; if it is active
        // afterwards, this call opened it.
        manager->gamePanels.TabButtonPanel->SetActive(false);
        manager->OnInventory(Pressed(c.pressed));
        EXPECT_EQ(Active(manager->gamePanels.TabButtonPanel), c.inventoryWorks);

        // Set again so that the pause check starts from the case's value, whatever the inventory
        // call did.
        manager->isPaused = c.paused;
        manager->OnPause(Pressed(c.pressed));
        // For "paused" the flag goes from true to false, for "free" from false to true, and for
        // "dead" it stays false.
        EXPECT_EQ(manager->isPaused, c.pauseWorks ? !c.paused : c.paused);
    }
}

TEST_F(GameManagerTest, PauseListenersCollectedAtStartAndDestroyedOnesSkipped) {
    // The scene is started; a listener created now is never collected.
    auto* late = Spawn("Late")->AddComponent<PauseListener>();
    manager->OnPause(Pressed());
    EXPECT_TRUE(late->calls.empty());
    EXPECT_TRUE(manager->PauseEvents.empty());
}

class GameManagerListenerTest : public GameManagerTest {
protected:
    // Runs before the scene starts, so both listeners exist when the manager collects them.
    void Configure(Manager& /*m*/) override {
        first = Spawn("First")->AddComponent<PauseListener>();
        second = Spawn("Second")->AddComponent<PauseListener>();
    }
    PauseListener* first = nullptr;
    PauseListener* second = nullptr;
};

TEST_F(GameManagerListenerTest, ListenersFollowThePauseAndADestroyedOneIsSkipped) {
    ASSERT_EQ(manager->PauseEvents.size(), 2u);
    EXPECT_TRUE(first->calls.empty());  // the start's Unpause runs before they are collected
    // The step completes the destruction, so the manager meets a dead entry when it next tells its
    // listeners. The pointer named second must not be used after this.
    engine::Destroy(&second->gameObject());
    Step();
    manager->OnPause(Pressed());
    EXPECT_EQ(first->calls, std::vector<bool>({true}));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    manager->OnPause(Pressed());
    EXPECT_EQ(first->calls, std::vector<bool>({true, false}));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GameManagerListenerTest, WithPauseTimeOffNoListenerIsToldAndTimeRuns) {
    // This switch covers both the time scale and the listeners; the paused state itself still
    // changes.
    manager->pauseTime = false;
    first->calls.clear();
    manager->OnPause(Pressed());
    EXPECT_TRUE(manager->isPaused);
    EXPECT_TRUE(first->calls.empty());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GameManagerTest, ForceLockLatchesUntilLevelTwo) {
    // The last argument is the lock level. Level 1 sets playerLocked, and from then on calls at
    // other levels leave the player's scripts as they are.
    manager->LockPlayerControls(false, false, true, 0, false, false, 1);
    EXPECT_TRUE(manager->playerLocked);
    EXPECT_FALSE(controller->isControllable);
    EXPECT_FALSE(look->enabled());

    // A pause and resume only move the cursor while latched.
    manager->OnPause(Pressed());
    manager->OnPause(Pressed());
    EXPECT_FALSE(controller->isControllable);
    EXPECT_FALSE(look->enabled());
    EXPECT_FALSE(scripts->ScriptGlobalState);
    EXPECT_TRUE(interact->inUse);

    // Level 2 clears the latch and applies its own flags in the same call, so no second call is
    // needed to give control back.
    manager->LockPlayerControls(true, true, false, 0, false, false, 2);
    EXPECT_FALSE(manager->playerLocked);
    EXPECT_TRUE(controller->isControllable);
    EXPECT_TRUE(look->enabled());
    EXPECT_TRUE(functions->enabled());
    EXPECT_TRUE(dynamics->enabled());
    EXPECT_TRUE(scripts->ScriptGlobalState);
    EXPECT_FALSE(interact->inUse);
}

TEST_F(GameManagerTest, CursorFollowsTheDevice) {
    manager->OnInputsUpdated(Device::XboxGamepad, {});
    // The third argument asks for the cursor, but with a gamepad or a phone it stays hidden.
    manager->LockPlayerControls(false, false, true);
    EXPECT_FALSE(engine::Cursor::Instance().visible());
    manager->OnInputsUpdated(Device::Phone, {});
    manager->LockPlayerControls(false, false, true);
    EXPECT_FALSE(engine::Cursor::Instance().visible());

    // Changing to the mouse does not show the cursor by itself; the next lock call does.
    manager->OnInputsUpdated(Device::MouseKeyboard, {});
    EXPECT_FALSE(engine::Cursor::Instance().visible());
    manager->LockPlayerControls(false, false, true);
    EXPECT_TRUE(engine::Cursor::Instance().visible());
    EXPECT_EQ(engine::Cursor::Instance().lockState(), engine::Cursor::LockMode::None);
    // With the options open, a device update must keep the cursor visible.
    menu->optionsShown = true;
    manager->OnInputsUpdated(Device::MouseKeyboard, {});
    EXPECT_TRUE(engine::Cursor::Instance().visible());
    // These are still gamepad paths after the mouse and keyboard update, so they do not follow the
    // device argument.
    EXPECT_EQ(manager->bindPath_Use, "<Gamepad>/buttonWest");
    EXPECT_EQ(manager->bindPath_Grab, "<Gamepad>/buttonNorth");
}

TEST_F(GameManagerTest, MissingPlayerScriptIsReportedOnceAndTheRestOfTheLockRuns) {
    engine::Destroy(look);
    Step();
    // With the mouse as device, a visible cursor at the end shows that the lock went on past the
    // missing script to its cursor step.
    manager->OnInputsUpdated(Device::MouseKeyboard, {});
    manager->LockPlayerControls(false, true, true);
    // The repeat checks that a missing script is logged once and not at every lock.
    manager->LockPlayerControls(false, true, true);
    EXPECT_EQ(logs.Count("[LockScript] Could not find \"MouseLook\" script!"), 1);
    EXPECT_FALSE(controller->isControllable);
    EXPECT_FALSE(functions->enabled());
    EXPECT_TRUE(engine::Cursor::Instance().visible());
    // A missing script gives false, so callers can carry on without it.
    EXPECT_FALSE(manager->LockScript<Vorlun::Player::MouseLook>(true));
}

TEST_F(GameManagerTest, ResumeWithMissingPlayerScriptsStillFreesThePlayerAndRestartsTime) {
    Tap("<Gamepad>/select");  // Inventory
    Tap("<Gamepad>/start");   // Pause
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0);
    // The scripts vanish while the game is paused, so the resume is what runs into the gap. If it
    // stopped there, time would stay at 0 and the player locked.
    engine::Destroy(look);
    engine::Destroy(examine);
    Step();
    Tap("<Gamepad>/start");
    EXPECT_FALSE(manager->isPaused);
    EXPECT_FALSE(manager->isInventoryShown);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(controller->isControllable);
    EXPECT_TRUE(functions->enabled());
    EXPECT_TRUE(scripts->ScriptGlobalState);
    EXPECT_FALSE(interact->inUse);
    EXPECT_EQ(logs.Count("[LockScript] Could not find \"MouseLook\" script!"), 1);
    EXPECT_EQ(logs.Count("[LockScript] Could not find \"ExamineManager\" script!"), 1);
}

TEST_F(GameManagerTest, UnpauseResumesAndThePanelsFollowThePause) {
    Tap("<Gamepad>/select");  // Inventory
    Tap("<Gamepad>/start");   // Pause
    ASSERT_TRUE(manager->isPaused);
    ASSERT_TRUE(Active(manager->gamePanels.PauseGamePanel));

    // Called directly, without the input toggle, and it must end in the same state as a resume by
    // button.
    manager->Unpause();  // the pause menu's resume
    EXPECT_FALSE(manager->isPaused);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(manager->isInventoryShown);
    EXPECT_FALSE(Active(manager->gamePanels.TabButtonPanel));
    EXPECT_FALSE(Active(manager->gamePanels.PauseGamePanel));
    EXPECT_TRUE(Active(manager->gamePanels.MainGamePanel));
    EXPECT_TRUE(controller->isControllable);
    EXPECT_TRUE(crosshair->enabled());
    EXPECT_TRUE(icons->IsVisibleGlobal);

    // Guards against panels that flip on their own: if they did not follow isPaused, the direct
    // resume above would leave them inverted on this press.
    Tap("<Gamepad>/start");  // the next Start press pauses with its panel up
    EXPECT_TRUE(manager->isPaused);
    EXPECT_TRUE(Active(manager->gamePanels.PauseGamePanel));
    EXPECT_FALSE(Active(manager->gamePanels.MainGamePanel));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
}

// The facade's object comes after the manager's, so its actions do not exist yet when the
// manager is created.
class GameManagerFacadeLastTest : public GameManagerTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, so the flag is in place when
    // the scene is built.
    GameManagerFacadeLastTest() { facadeAfterManager = true; }
};

TEST_F(GameManagerFacadeLastTest, TogglesWorkWhateverTheObjectOrder) {
    Tap("<Gamepad>/start");
    EXPECT_TRUE(manager->isPaused);
    Tap("<Gamepad>/start");
    EXPECT_FALSE(manager->isPaused);
    Tap("<Gamepad>/select");
    EXPECT_TRUE(manager->isInventoryShown);
    // The actions not existing yet at creation must not be reported as missing.
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

class GameManagerNoToggleActionsTest : public GameManagerTest {
protected:
    GameManagerNoToggleActionsTest() { defaultMap = "UI"; }  // a map without Pause and Inventory
};

TEST_F(GameManagerNoToggleActionsTest, MissingActionsAreLogged) {
    // Each action is looked up and reported separately, so a missing Pause does not hide a missing
    // Inventory.
    EXPECT_EQ(logs.Count("The input map \"Default\" has no \"Pause\" action"), 1) << logs.Dump();
    EXPECT_EQ(logs.Count("The input map \"Default\" has no \"Inventory\" action"), 1);
}

class GameManagerNoFacadeTest : public GameManagerTest {
protected:
    GameManagerNoFacadeTest() { withFacade = false; }
};

TEST_F(GameManagerNoFacadeTest, MissingFacadeIsLoggedAndTheSceneStillStarts) {
    EXPECT_TRUE(logs.Contains("The scene has no input facade; the pause and inventory toggles do nothing."));
    EXPECT_TRUE(controller->isControllable);
    EXPECT_TRUE(Active(manager->gamePanels.MainGamePanel));
}

TEST_F(GameManagerTest, DeathPanelLocksPutsItemsAwayAndShowsThePanel) {
    auto* itemObject = Spawn("Flashlight", &switcher->gameObject());
    Spawn("Model", itemObject)->SetActive(false);
    auto* item = itemObject->AddComponent<FakeHeldItem>();
    // The item has to be in the list before ActivateItem can pick it by index.
    switcher->ItemList.push_back(itemObject);
    switcher->ActivateItem(0);
    ASSERT_EQ(switcher->currentItem, 0);

    manager->ShowDeadPanel();
    EXPECT_FALSE(controller->isControllable);
    // The item is told once to put itself away, rather than just being hidden. An index of -1
    // means that nothing is held, and the disabled switcher keeps it so.
    EXPECT_EQ(item->deactivates, 1);
    EXPECT_FALSE(item->ModelShown());
    EXPECT_EQ(switcher->currentItem, -1);
    EXPECT_FALSE(switcher->enabled());
    // The death screen is opened through the menu, while the pause and main panels are turned off
    // so that they do not lie over it.
    EXPECT_EQ(menu->currentPanel(), "Dead");
    EXPECT_FALSE(Active(manager->gamePanels.PauseGamePanel));
    EXPECT_FALSE(Active(manager->gamePanels.MainGamePanel));
}

TEST_F(GameManagerTest, DeathPanelSelectsItsFirstButtonOnlyWhenUsable) {
    auto* events = Spawn("EventSystem")->AddComponent<engine::EventSystem>();
    auto* retry = Panel("RetryButton", true)->AddComponent<engine::Button>();
    manager->gamePanels.DeadFirstButton = retry;
    struct Case {
        const char* name;
        bool active, interactable, selected;
    };
    // The button must be both active and interactable. In the other two cases the selection ends
    // up null, not left on the old object. All three use the same manager, so each call has to
    // redo the selection.
    for (const Case& c : {Case{"usable", true, true, true}, Case{"hidden", false, true, false},
                          Case{"not interactable", true, false, false}}) {
        SCOPED_TRACE(c.name);
        events->SetSelectedGameObject(&crosshair->gameObject());  // a stale selection is cleared
        retry->gameObject().SetActive(c.active);
        retry->SetInteractable(c.interactable);
        manager->ShowDeadPanel();
        EXPECT_EQ(events->currentSelectedGameObject(), c.selected ? &retry->gameObject() : nullptr);
    }
}

class GameManagerLevelTest : public GameManagerTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates the save object and the running scene
        // used below.
        GameManagerTest::SetUp();
        engine::Runtime::Get().SetSceneRegistry({{"SceneLoader", "", 0}, {"Level2", "", 1}});
        // Reports success without building anything, so a scene change completes with only the
        // name to check.
        engine::Runtime::Get().SetSceneBuilder(
            [](const engine::SceneEntry&, engine::Scene&, std::string&) { return true; });
        save->crossSceneSaving = true;
        save->lastSave = "Save_1.sav";
        // Preferences persist beyond a test, and several tests check that a key is absent.
        engine::Prefs().DeleteAll();
    }
    std::string ActiveScene() const { return engine::Runtime::Get().activeScene()->name(); }

    // The target level is not loaded directly. The manager locks the player and stores the enter
    // number at once, then loads "SceneLoader" and hands it the level, save name and load state
    // through preferences. The fallback of -1 tells a missing LoadState from a stored 0.
    void ExpectLevelChange(std::optional<int> loadState, int expectedState) {
        manager->LoadNextScene("Level2", 4, loadState);
        EXPECT_EQ(Manager::NextEnterNumber, std::optional<int>(4));
        EXPECT_FALSE(controller->isControllable);
        RunUntil([&] { return ActiveScene() == "SceneLoader"; }, 5, "loader");
        EXPECT_EQ(engine::Prefs().GetInt("LoadState", -1), expectedState);
        EXPECT_EQ(engine::Prefs().GetString("LevelToLoad"), "Level2");
        EXPECT_EQ(engine::Prefs().GetString("LoadSaveName"), "Save_1.sav");
        EXPECT_EQ(Manager::NextEnterNumber, std::optional<int>(4));  // survives the load
    }
};

TEST_F(GameManagerLevelTest, LevelChangeWritesCarriedStateByDefault) { ExpectLevelChange(std::nullopt, 2); }

// Zero is a real value here and must not be taken for "not given", which would write 2.
TEST_F(GameManagerLevelTest, LevelChangeWritesTheGivenLoadState) { ExpectLevelChange(0, 0); }

TEST_F(GameManagerLevelTest, LevelChangeWaitsForTheFadePanel) {
    auto* fadeObject = Spawn("Fade");
    auto* fade = fadeObject->AddComponent<UIFadePanel>();
    fade->FadeInSpeed = 1;  // one second to opaque
    // The panel must be attached before the call, because the load waits for this fade.
    save->fadeControl = fade;
    manager->LoadNextScene("Level2", std::nullopt);
    // The fade is still running after these frames. Neither the scene nor the keys have changed,
    // so the keys are written only once the screen is covered.
    Step(30);
    EXPECT_NE(ActiveScene(), "SceneLoader");
    EXPECT_FALSE(engine::Prefs().HasKey("LevelToLoad"));
    RunUntil([&] { return ActiveScene() == "SceneLoader"; }, 60, "loader after the fade");
    EXPECT_EQ(engine::Prefs().GetString("LevelToLoad"), "Level2");
}

TEST_F(GameManagerLevelTest, RetryReloadsTheActiveSceneFromTheLastSave) {
    const std::string here = ActiveScene();
    // The list is replaced so that it holds the active scene, which is the one a retry goes back
    // to.
    engine::Runtime::Get().SetSceneRegistry({{"SceneLoader", "", 0}, {here, "", 1}});
    int emptied = 0;
    Root::Scrap::Scripts::InventoryManager::InventoryItemsChangeEvent().Subscribe(*manager, [&] { ++emptied; });
    // The queue is static and may already hold events, so only the difference counts.
    const size_t before = Brisel::Sdk::MetricsManager::QueuedCount();
    manager->Retry();
    // The items event and the metric are sent within the call itself, before the scene changes; no
    // frame has run yet.
    EXPECT_EQ(emptied, 1);
    ASSERT_EQ(Brisel::Sdk::MetricsManager::QueuedCount(), before + 1);
    EXPECT_EQ(Brisel::Sdk::MetricsManager::QueuedEvents().back().Type, "Dead");
    RunUntil([&] { return ActiveScene() == "SceneLoader"; }, 5, "loader");
    // A retry writes 1, where a level change writes 2 by default.
    EXPECT_EQ(engine::Prefs().GetInt("LoadState", -1), 1);
    EXPECT_EQ(engine::Prefs().GetString("LevelToLoad"), here);
    EXPECT_EQ(engine::Prefs().GetString("LoadSaveName"), "Save_1.sav");
    EXPECT_EQ(Manager::NextEnterNumber, std::nullopt);
}

TEST_F(GameManagerLevelTest, RetryWithoutCrossSceneSavingLeavesThePlayerAsIs) {
    save->crossSceneSaving = false;
    // Attached so that a fade started by mistake would show.
    auto* fade = Spawn("Fade")->AddComponent<UIFadePanel>();
    save->fadeControl = fade;
    int emptied = 0;
    Root::Scrap::Scripts::InventoryManager::InventoryItemsChangeEvent().Subscribe(*manager, [&] { ++emptied; });
    const size_t before = Brisel::Sdk::MetricsManager::QueuedCount();
    manager->Retry();
    // Long enough for a fade or load begun by mistake to come to light; the refusal must come
    // before any side effect.
    Step(120);
    EXPECT_TRUE(logs.Contains("Retry needs a save game with cross-scene saving on"));
    EXPECT_EQ(emptied, 0);
    EXPECT_EQ(Brisel::Sdk::MetricsManager::QueuedCount(), before);
    EXPECT_FALSE(fade->IsFadedIn());
    EXPECT_NE(ActiveScene(), "SceneLoader");
}

TEST_F(GameManagerLevelTest, WithoutTheLoadingSceneInTheListNothingIsTouched) {
    // Level2 is listed but the loading scene is not, so having the target in the list is not
    // enough.
    engine::Runtime::Get().SetSceneRegistry({{"Level2", "", 1}});
    auto* fade = Spawn("Fade")->AddComponent<UIFadePanel>();
    save->fadeControl = fade;
    int emptied = 0;
    Root::Scrap::Scripts::InventoryManager::InventoryItemsChangeEvent().Subscribe(*manager, [&] { ++emptied; });
    const size_t before = Brisel::Sdk::MetricsManager::QueuedCount();
    const std::string here = ActiveScene();
    // Both calls must check the list before they lock the player, fade, send events or store the
    // enter number. Otherwise the player would be left locked in a scene that never changes. One
    // message from each call makes the count of 2.
    manager->LoadNextScene("Level2", 3);
    manager->Retry();
    Step(120);
    EXPECT_EQ(logs.Count("The loading scene \"SceneLoader\" is not in the scene list"), 2) << logs.Dump();
    EXPECT_TRUE(controller->isControllable);
    EXPECT_TRUE(look->enabled());
    EXPECT_FALSE(fade->IsFadedIn());
    EXPECT_EQ(emptied, 0);
    EXPECT_EQ(Brisel::Sdk::MetricsManager::QueuedCount(), before);
    EXPECT_EQ(Manager::NextEnterNumber, std::nullopt);
    EXPECT_FALSE(engine::Prefs().HasKey("LevelToLoad"));
    EXPECT_EQ(ActiveScene(), here);
}

TEST_F(GameManagerLevelTest, LevelChangeWithoutCrossSceneSavingAndChangeSceneTouchNoKeys) {
    save->crossSceneSaving = false;
    // A value other than empty shows that the number is neither overwritten with the 2 passed
    // below nor cleared.
    Manager::NextEnterNumber = 7;
    manager->LoadNextScene("Level2", 2);
    Step(3);
    EXPECT_EQ(Manager::NextEnterNumber, std::optional<int>(7));
    EXPECT_TRUE(controller->isControllable);
    // ChangeScene goes straight to the level, without the loading scene, the keys or the enter
    // number.
    manager->ChangeScene("Level2");
    Step();
    EXPECT_EQ(ActiveScene(), "Level2");
    EXPECT_EQ(Manager::NextEnterNumber, std::optional<int>(7));
    EXPECT_FALSE(engine::Prefs().HasKey("LevelToLoad"));
}

class GameManagerGreyscaleTest : public GameManagerTest {
protected:
    // Builds the arms camera before the scene starts, so that the manager can look for its colour
    // grading then. Leaving early gives a camera without a volume; skipping the settings gives a
    // profile without grading.
    void Configure(Manager& /*m*/) override {
        auto* arms = Spawn("ArmsCamera");
        scripts->ArmsCamera = arms->AddComponent<engine::Camera>();
        if (!withVolume) return;
        auto* volume = arms->AddComponent<engine::Volume>();
        auto profile = engine::PostProcessProfile::Create("ArmsProfile");
        if (withGrading) profile->AddSettings<engine::ColorGrading>();
        volume->SetProfile(profile);
    }
    bool withVolume = true;
    bool withGrading = true;
};

TEST_F(GameManagerGreyscaleTest, SaturationIsHeldAtZero) {
    ASSERT_NE(manager->colorGrading, nullptr);
    EXPECT_TRUE(manager->colorGrading->saturation.overrideState);
    EXPECT_FLOAT_EQ(manager->colorGrading->saturation.value, 0);
    manager->colorGrading->saturation.value = -100;
    Step();
    // The value climbs by 5 * 20 = 100 per second. A frame of 1/60 s, for example, would take -100
    // to about -98.33.
    EXPECT_NEAR(manager->colorGrading->saturation.value, -100 + 5 * 20 * frameDelta, 1e-3);
    // The exact comparison works only because the climb stops at 0 and does not step past it.
    RunUntil([&] { return manager->colorGrading->saturation.value == 0; }, 120, "saturation back to 0");
}

class GameManagerNoGradingTest : public GameManagerGreyscaleTest {
protected:
    void Configure(Manager& m) override {
        // The flag must change before the base version runs, since that is where it is read.
        withGrading = false;
        GameManagerGreyscaleTest::Configure(m);
    }
};

TEST_F(GameManagerNoGradingTest, MissingColourGradingIsReported) {
    // The pointer stays null in this case, so code that uses it has to check first.
    EXPECT_EQ(manager->colorGrading, nullptr);
    EXPECT_TRUE(logs.Contains(
        "[PostProcessing] Please add ColorGrading Effect to a ArmsProfile profile in order to use Greyscale."));
}

class GameManagerNoVolumeTest : public GameManagerGreyscaleTest {
protected:
    void Configure(Manager& m) override {
        // The camera remains but carries no volume, so the message names the camera object instead
        // of a profile.
        withVolume = false;
        GameManagerGreyscaleTest::Configure(m);
    }
};

TEST_F(GameManagerNoVolumeTest, MissingVolumeIsReported) {
    EXPECT_TRUE(logs.Contains("[PostProcessing] There is no PostProcessVolume script added to a ArmsCamera!"));
}
