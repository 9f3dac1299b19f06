/*
 * These tests run cutscene requests through a CutsceneManager in a built game scene and step it
 * until sequences start, end and hand control back to the player. The base fixture sets up the
 * camera rig, an optional fade panel and a log of cutscene lines, which the tests read together
 * with the manager's own fields. A request passes from lookup by name, through locking and
 * freezing the player, to playback and the closing give-back, with later requests waiting in a
 * queue. Further tests start playback through a trigger volume and its saved state, and one makes
 * a request in a scene that has no player rig.
 */
#include "Core/Base/Managers/MainScripts/CutsceneManager.h"
#include "Core/Base/SceneManagment/UIFadePanel.h"
#include "Core/Base/Triggers/Cutscene/CutsceneTrigger.h"
#include "Core/Base/Triggers/Cutscene/CutsceneTypes.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Audio/AudioListener.h"
#include "Engine/Core/Observations.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/TimelineTypes.h"
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Time = Cutscene::CutsceneTime;

// A game scene with the player's listener and arms camera, a fade panel on the HUD, and the
// cutscene lines the runner prints.
class CutsceneManagerTest : public GameManagerTest {
protected:
    // Builds what the checks below dereference: PlayerFree() and PlayerFrozen() read the listener
    // and the cameras without null checks, so these must exist before a test calls them.
    void Configure(Manager& /*m*/) override {
        engine::InstallTimeline();
        // The listener gets its own object, apart from the cameras. The checks read its enabled
        // flag but the cameras' active flags, so switching a camera object off can't be mistaken
        // for silencing the player.
        listener = Spawn("Ears", rig)->AddComponent<engine::AudioListener>();
        auto* arms = Spawn("ArmsCamera", rig)->AddComponent<engine::Camera>();
        scripts->ArmsCamera = arms;
        // The main camera sits on its own child, as in the player rig.
        auto* main = Spawn("MainCamera", rig)->AddComponent<engine::Camera>();
        scripts->MainCamera = main;
        if (withPanel) {
            engine::GameObject* panelObject = Panel("FadePanel", true);
            auto* image = panelObject->AddComponent<engine::Image>();
            image->SetAlpha(0);
            panel = panelObject->AddComponent<UIFadePanel>();
            panel->FadeImage = image;
            panel->FadeInSpeed = 4;
            panel->FadeOutSpeed = 4;
            cutscene->fadePanel = panel;
        }
        // The rfind call with position 0 is a starts-with test, so other scene observations stay
        // out of the list. A cutscene that plays through adds two lines, one when it starts and
        // one when it ends, which is why the tests can count playbacks by line count.
        observer = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            if (kind == engine::ObservationKind::Scene && text.rfind("cutscene", 0) == 0) lines.push_back(text);
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to be removed before the fixture goes
        // away; otherwise a later observation would write into a destroyed vector.
        engine::RemoveObservationListener(observer);
        GameManagerTest::TearDown();
    }

    // A cutscene whose sequence lasts `seconds` and owns one camera.
    engine::PlayableDirector* AddCutscene(const std::string& name, Time time, float seconds = 1) {
        // The list size keeps object names apart when the cutscene names are equal: starting from
        // an empty list, two entries called "twice" become "Sequence twice0" and "Sequence
        // twice1".
        engine::GameObject* holder = Spawn("Sequence " + name + std::to_string(cutscene->Cutscenes.size()));
        engine::GameObject* cam = Spawn("Cam", holder);
        cam->AddComponent<engine::Camera>();
        // The camera starts off, so finding it active later proves that playing the cutscene
        // switched it on.
        cam->SetActive(false);
        auto* director = holder->AddComponent<engine::PlayableDirector>();
        director->duration = seconds;
        cutscene->Cutscenes.push_back({name, time, director});
        return director;
    }

    bool PlayerFree() const {
        return controller->isControllable && listener->enabled() && Active(manager->gamePanels.MainGamePanel) &&
               scripts->MainCamera->gameObject().activeSelf() && scripts->ArmsCamera->gameObject().activeSelf() &&
               !cutscene->cutsceneRunning;
    }
    // This is not the opposite of PlayerFree(). While the screen fades, the controller may be
    // locked with the HUD still up, and then both return false, so a test must ask for the state
    // it means. The arms camera is left out here.
    bool PlayerFrozen() const {
        return !controller->isControllable && !listener->enabled() && !Active(manager->gamePanels.MainGamePanel) &&
               !scripts->MainCamera->gameObject().activeSelf() && cutscene->cutsceneRunning;
    }
    // Adds to PlayerFree() that no cutscene is current. It says nothing about the fade panel or
    // the queue, so those need their own checks.
    bool Idle() const { return !cutscene->current && !cutscene->cutsceneRunning && PlayerFree(); }

    // Read by Configure, so a derived fixture has to change it in its constructor; changing it in
    // a test body would be too late.
    bool withPanel = true;
    engine::AudioListener* listener = nullptr;
    UIFadePanel* panel = nullptr;
    int observer = 0;
    std::vector<std::string> lines;
};

TEST_F(CutsceneManagerTest, TwoNamesPlayInTurnAndThePlayerComesBackAfterTheSecond) {
    engine::PlayableDirector* first = AddCutscene("office-intro", Time::Duration, 1);
    engine::PlayableDirector* second = AddCutscene("office-pan", Time::Duration, 1);
    cutscene->PlayOrAddCutscene("office-intro");
    cutscene->PlayOrAddCutscene("office-pan");
    EXPECT_FALSE(controller->isControllable) << "locked at once, before the screen is black";
    // The first request became the current cutscene straight away, so just the second one waits.
    ASSERT_EQ(cutscene->cutsceneQueue.size(), 1u);

    RunUntil([&] { return first->isPlaying(); }, 60, "first sequence");
    EXPECT_TRUE(PlayerFrozen());
    EXPECT_TRUE(first->cameras()[0]->gameObject().activeSelf());

    RunUntil([&] { return second->isPlaying(); }, 200, "second sequence");
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(PlayerFrozen()) << "not given back between the two";

    RunUntil([&] { return Idle(); }, 300, "the player back");
    EXPECT_FALSE(second->isPlaying());
    EXPECT_TRUE(cutscene->cutsceneQueue.empty());
    // The index has to return to the start along with the emptied queue, or a later request could
    // be read from a stale position.
    EXPECT_EQ(cutscene->queueIndex, 0);
    EXPECT_FALSE(first->cameras()[0]->gameObject().activeSelf()) << "every cutscene camera goes off";
    EXPECT_FALSE(second->cameras()[0]->gameObject().activeSelf());
    EXPECT_EQ(lines, (std::vector<std::string>{"cutscene \"office-intro\" started", "cutscene \"office-intro\" ended",
                                               "cutscene \"office-pan\" started", "cutscene \"office-pan\" ended"}));
    // Idle() can hold while the picture is still fading back in, so extra time passes before the
    // panel is checked.
    StepSeconds(2);
    EXPECT_TRUE(panel->IsFadedOut()) << "the picture comes back";
}

// The name only labels the generated test; the time value decides which ending is expected.
struct EndCase {
    const char* name;
    Time time;
};

class CutsceneEndTest : public CutsceneManagerTest, public ::testing::WithParamInterface<EndCase> {};

// The sequence lasts 2 seconds. After 1.5 both kinds must still play; another 1.0 makes 2.5, past
// the end, where only the manual one goes on.
TEST_P(CutsceneEndTest, ManualWaitsForTheSkipDurationEndsByItself) {
    engine::PlayableDirector* director = AddCutscene("scene", GetParam().time, 2);
    cutscene->PlayOrAddCutscene("scene");
    RunUntil([&] { return director->isPlaying(); }, 60, "sequence");
    StepSeconds(1.5);
    EXPECT_TRUE(director->isPlaying());
    StepSeconds(1.0);
    const bool manual = GetParam().time == Time::Manual;
    EXPECT_EQ(director->isPlaying(), manual) << "after the sequence's length";
    if (manual) {
        // Ten more seconds rule out a manual cutscene that merely ends late.
        StepSeconds(10);
        EXPECT_TRUE(director->isPlaying());
        cutscene->SkipCutscene();
    }
    RunUntil([&] { return Idle(); }, 200, "the player back");
}

INSTANTIATE_TEST_SUITE_P(Endings, CutsceneEndTest,
                         ::testing::Values(EndCase{"Manual", Time::Manual}, EndCase{"Duration", Time::Duration}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(CutsceneManagerTest, SkipWithNothingCurrentDoesNothingAndUnknownNamesAreLogged) {
    AddCutscene("scene", Time::Manual);
    cutscene->SkipCutscene();
    // A skip request must not be remembered when nothing is current, since a flag left set could
    // cut short the next cutscene.
    EXPECT_FALSE(cutscene->skipCurrent);
    cutscene->PlayOrAddCutscene("nope");
    EXPECT_TRUE(logs.Contains("Cutscene nope does not exist!"));
    EXPECT_FALSE(cutscene->current.has_value());
    // The name is looked up before the player is locked; in the other order a misspelled name
    // would leave the player stuck with no cutscene to release them.
    EXPECT_TRUE(controller->isControllable);
}

TEST_F(CutsceneManagerTest, ANameListedTwicePlaysTheFirst) {
    engine::PlayableDirector* first = AddCutscene("twice", Time::Duration);
    engine::PlayableDirector* other = AddCutscene("twice", Time::Duration);
    cutscene->PlayOrAddCutscene("twice");
    RunUntil([&] { return first->isPlaying(); }, 60, "first sequence");
    EXPECT_FALSE(other->isPlaying());
    cutscene->PlayOrAddCutscene("twice");  // queued: again the first
    ASSERT_EQ(cutscene->cutsceneQueue.size(), 1u);
    // Queued requests resolve a repeated name just as immediate ones do, so the entry holds the
    // first director even though that cutscene is already playing.
    EXPECT_EQ(cutscene->cutsceneQueue[0].Director.Get(), first);
}

TEST_F(CutsceneManagerTest, PauseAndInventoryAreIgnoredFromTheFreezeToTheGiveBack) {
    AddCutscene("scene", Time::Manual);
    cutscene->PlayOrAddCutscene("scene");
    // Waits for the freeze and not just for a current cutscene, because cutsceneRunning is still
    // false during the opening fade.
    RunUntil([&] { return cutscene->cutsceneRunning; }, 60, "frozen");
    manager->OnPause(Pressed());
    manager->OnInventory(Pressed());
    EXPECT_FALSE(manager->isPaused);
    EXPECT_FALSE(manager->isInventoryShown);
    cutscene->SkipCutscene();
    RunUntil([&] { return Idle(); }, 200, "the player back");
    // The same press works once the player is free, which shows that the cutscene blocked it
    // earlier and not the way the press was made.
    manager->OnPause(Pressed());
    EXPECT_TRUE(manager->isPaused);
}

TEST_F(CutsceneManagerTest, ADirectorlessCutsceneIsRefusedBeforeAnythingIsLocked) {
    cutscene->Cutscenes.push_back({"broken", Time::Manual, {}});
    engine::PlayableDirector* fine = AddCutscene("fine", Time::Manual);
    cutscene->PlayOrAddCutscene("broken");
    EXPECT_TRUE(logs.Contains("Cutscene named \"broken\" does not have a Director assigned!"));
    EXPECT_FALSE(cutscene->current.has_value());
    // Gives a delayed fade or lock time to show up after the refusal.
    Step(30);
    EXPECT_TRUE(Idle());

    cutscene->PlayOrAddCutscene("fine");
    cutscene->PlayOrAddCutscene("broken");  // not queued either
    EXPECT_TRUE(cutscene->cutsceneQueue.empty());
    // The refused request must not disturb the cutscene that was already current.
    RunUntil([&] { return fine->isPlaying(); }, 60, "sequence");
}

TEST_F(CutsceneManagerTest, ARequestDuringTheClosingPlaysAfterTheGiveBack) {
    AddCutscene("first", Time::Duration, 0.5f);
    engine::PlayableDirector* late = AddCutscene("late", Time::Duration, 0.5f);
    cutscene->PlayOrAddCutscene("first");
    // Catches the short stretch in which the sequence has ended and nothing is current, but the
    // closing has not yet handed the player back. A request made here can neither start at once
    // nor be lost.
    RunUntil([&] { return !lines.empty() && lines.back() == "cutscene \"first\" ended"; }, 200, "first ended");
    ASSERT_FALSE(cutscene->current.has_value());
    cutscene->PlayOrAddCutscene("late");
    EXPECT_FALSE(late->isPlaying());

    // The give-back shows the HUD and the player's ears again; the late opening then fades to
    // black before it freezes the player once more.
    bool givenBack = false;
    // The free moment is brief and over by the time the late sequence plays, so the predicate
    // samples it on each check and keeps it once seen. The condition is weaker than PlayerFree(),
    // as it leaves out the controller and the arms camera.
    RunUntil([&] {
        givenBack = givenBack || (Active(manager->gamePanels.MainGamePanel) && listener->enabled() &&
                                  !cutscene->cutsceneRunning && scripts->MainCamera->gameObject().activeSelf());
        return late->isPlaying();
    }, 300, "late sequence");
    EXPECT_TRUE(givenBack) << "the first closing finished first";
    EXPECT_TRUE(PlayerFrozen()) << "and the late one holds the player again";
    RunUntil([&] { return Idle(); }, 300, "the player back");
}

class UnfadedCutsceneTest : public CutsceneManagerTest {
protected:
    // The fixture's constructor runs before its setup, so Configure already sees false and leaves
    // the manager's fadePanel unassigned.
    UnfadedCutsceneTest() { withPanel = false; }
};

TEST_F(UnfadedCutsceneTest, WithoutAFadePanelCutscenesStepAndCloseAndThePlayerIsGivenBack) {
    engine::PlayableDirector* first = AddCutscene("a", Time::Duration, 0.5f);
    engine::PlayableDirector* second = AddCutscene("b", Time::Manual);
    cutscene->PlayOrAddCutscene("a");
    cutscene->PlayOrAddCutscene("b");
    // No step lies between the request and this check: without a fade, the sequence starts inside
    // PlayOrAddCutscene itself.
    EXPECT_TRUE(first->isPlaying()) << "no fade to wait for";
    EXPECT_TRUE(PlayerFrozen());
    RunUntil([&] { return second->isPlaying(); }, 100, "second sequence");
    cutscene->SkipCutscene();
    // The limit is far lower than in the faded tests, since there is no fade to sit through.
    RunUntil([&] { return Idle(); }, 10, "the player back");
    EXPECT_FALSE(second->cameras()[0]->gameObject().activeSelf());
    EXPECT_EQ(lines.size(), 4u);
}

// ---- The trigger ---------------------------------------------------------------------------------

class CutsceneTriggerTest : public CutsceneManagerTest {
protected:
    // The volume stays inactive while it is put together, so the trigger first becomes active with
    // its collider mode and its names already set.
    Vorlun::Systems::CutsceneTrigger* MakeTrigger(std::vector<std::string> names) {
        engine::GameObject* volume = Spawn("CutsceneVolume");
        volume->SetActive(false);
        volume->AddComponent<engine::BoxCollider>()->isTrigger = true;
        auto* trigger = volume->AddComponent<Vorlun::Systems::CutsceneTrigger>();
        trigger->cutscenesQueue = std::move(names);
        volume->SetActive(true);
        return trigger;
    }
    // Adds the player's collider on first use and returns the same one afterwards. The tests pass
    // it to OnTriggerEnter by hand, so no physics overlap is needed.
    engine::Collider& PlayerBody() {
        if (!body) body = player->AddComponent<engine::BoxCollider>();
        return *body;
    }
    engine::BoxCollider* body = nullptr;
};

TEST_F(CutsceneTriggerTest, FiresOnceForThePlayerAlsoAfterARestore) {
    AddCutscene("office-intro", Time::Duration, 0.5f);
    Vorlun::Systems::CutsceneTrigger* trigger = MakeTrigger({"office-intro", ""});
    engine::BoxCollider* stranger = Spawn("Crate")->AddComponent<engine::BoxCollider>();
    trigger->OnTriggerEnter(*stranger);
    // A collider that doesn't belong to the player must not use up the single firing.
    EXPECT_FALSE(trigger->isTriggered);

    trigger->OnTriggerEnter(PlayerBody());
    EXPECT_TRUE(trigger->isTriggered);
    // Idle() alone would also be true if the trigger had started nothing; requiring a line proves
    // that a cutscene really began.
    RunUntil([&] { return Idle() && !lines.empty(); }, 300, "played");
    trigger->OnTriggerEnter(PlayerBody());
    Step(30);
    EXPECT_EQ(lines.size(), 2u) << "played once";

    // Both of its blocks carry the flag; a fresh trigger restored from either plays nothing.
    auto blocks = Kestrane::Utility::Utilities::GetSaveables(trigger->gameObject());
    ASSERT_TRUE(blocks && blocks->size() == 2u);
    const nlohmann::ordered_json saved = Vorlun::Systems::SaveGameHandler::InitializeSaveables(*blocks, false);
    EXPECT_EQ(saved[(*blocks)[0].BlockKey].dump(), R"({"isTriggered":true})");
    EXPECT_EQ(saved[(*blocks)[1].BlockKey].dump(), R"({"isTriggered":true})");

    // The two blocks are restored by different routes: one goes whole to OnLoad, the other is
    // unpacked and its inner value written to the reflected field. Either route alone must be
    // enough to mark a new trigger as spent.
    Vorlun::Systems::CutsceneTrigger* byBlock = MakeTrigger({"office-intro"});
    byBlock->OnLoad(saved[(*blocks)[0].BlockKey]);
    Vorlun::Systems::CutsceneTrigger* byField = MakeTrigger({"office-intro"});
    const engine::FieldInfo* field = engine::TypeRegistry::Get().Of<Vorlun::Systems::CutsceneTrigger>()->FindField("isTriggered");
    ASSERT_NE(field, nullptr);
    Vorlun::Systems::SaveGameHandler::SetValue(*byField, *field, saved[(*blocks)[1].BlockKey]["isTriggered"]);
    byBlock->OnTriggerEnter(PlayerBody());
    byField->OnTriggerEnter(PlayerBody());
    // Leaves time for a wrongly started cutscene to print. The count stays at the two lines from
    // the first playback.
    Step(60);
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(CutsceneTriggerTest, AnEmptyListIsLoggedAndSpendsTheTrigger) {
    Vorlun::Systems::CutsceneTrigger* trigger = MakeTrigger({});
    trigger->OnTriggerEnter(PlayerBody());
    EXPECT_TRUE(logs.Contains("Cutscenes Queue could not be empty!"));
    EXPECT_TRUE(trigger->isTriggered);
    // The value is a string where a boolean is saved. The flag is already true here, so the check
    // catches a load that resets it to false.
    trigger->OnLoad(nlohmann::ordered_json{{"isTriggered", "yes"}});
    EXPECT_TRUE(trigger->isTriggered) << "an unreadable block keeps the state";
}

// ---- A scene without the player rig ---------------------------------------------------------------

class CutsceneWithoutRigTest : public testhost::EngineTest {};

// This fixture skips the game scene setup, so the manager has a playable entry but no player to
// lock. The request must end in exactly one error and leave no current cutscene behind.
TEST_F(CutsceneWithoutRigTest, ARequestIsRefusedWithALineAndNothingPlays) {
    NewScene();
    engine::GameObject* holder = Spawn("Sequence");
    auto* director = holder->AddComponent<engine::PlayableDirector>();
    director->duration = 1;
    auto* queue = Spawn("GameManager")->AddComponent<CutsceneManager>();
    queue->Cutscenes.push_back({"scene", Time::Manual, director});
    queue->PlayOrAddCutscene("scene");
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 1) << logs.Dump();
    EXPECT_FALSE(queue->current.has_value());
    // A few steps make sure that the refused request doesn't start the director later.
    Step(5);
    EXPECT_FALSE(director->isPlaying());
}

}  // namespace
