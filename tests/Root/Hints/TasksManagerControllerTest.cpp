/*
 * Runs the task list against a scene and reads back what reaches the player: the panel text, the
 * ids handed to the markers and the printed task lines. Tests first put the state in place, then
 * either step frames until the timed pass comes or call Recalculate() for a pass at once. The
 * timed pass waits for an inventory, so tests that step frames to see a task call MakeInventory()
 * before. Tutorial, inventory and progress state is reached through static calls, so it has to be
 * stored before the pass that is to read it.
 */
#include "Root/Hints/Scripts/TasksManagerController.h"

#include "Root/Hints/Scripts/TaskDescriptionUIController.h"
#include "Root/Scrap/Scripts/InventoryManager.h"
#include "Root/Train/Scripts/TrainManager.h"
#include "Sdk/Progress/ProgressManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/CaseName.h"
#include "tests/Root/Hints/HintsSceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Root::Hints::Scripts::TaskDescriptionUIController;
using Root::Hints::Scripts::TasksManagerController;
using Root::Scrap::Scripts::InventoryManager;
using Root::Train::Scripts::TrainManager;
namespace Models = Root::Scrap::Scripts::Models;

// The task list with its panel (label object "Task") and the scene's markers. The base layer's
// inventory is made by the test, since the list waits for it.
class TasksManagerControllerTest : public HintsSceneTest {
protected:
    void SetUp() override {
        HintsSceneTest::SetUp();
        engine::GameObject* panelObject = Spawn("TaskPanel");
        panel = panelObject->AddComponent<TaskDescriptionUIController>();
        // The root is the object that carries the panel itself, and the label is its child, so
        // this one active flag decides what Shown() reports.
        panel->root = panelObject;
        panel->textLabel = Spawn("Task", panelObject)->AddComponent<engine::Text>();
        tasks = Spawn("Tasks")->AddComponent<TasksManagerController>();
        tasks->taskDescriptionUIController = panel;
        tasks->hintsManagerController = hints;
    }

    void MakeInventory() { testinv::AddInventory(*Spawn("Inventory"), testinv::Database({{0}}), 4, 2); }
    // TrainManager::CurrentStep() follows this key, so the tutorial can be put at a step without
    // playing the earlier ones.
    static void StoreStep(int step) { Brisel::Sdk::ProgressManager::SetInt("x_train_current_step", step); }

    // The active flag is asked first, so text left in a hidden label cannot pass for a shown task.
    std::string Shown() const {
        return panel->root->activeSelf() ? panel->textLabel->text() : std::string("<hidden>");
    }
    // The ids the markers were asked for at the last rebuild.
    std::vector<std::string> TargetIds() const {
        std::vector<std::string> out;
        for (const auto& t : hints->_currentTargets) out.push_back(t.HintTargetId);
        return out;
    }

    TaskDescriptionUIController* panel = nullptr;
    TasksManagerController* tasks = nullptr;
};

TEST_F(TasksManagerControllerTest, FirstPassAtTheFirstReadyFrameThenOnceASecondHeldByTimeScaleZero) {
    StoreStep(1);
    InventoryManager::MarkScrapAsTaken("train-1");
    Step(200);  // no inventory yet: the list never runs
    EXPECT_EQ(Shown(), "<hidden>");
    EXPECT_EQ(TrainManager::CurrentStep(), 1);

    MakeInventory();
    // Scrap train-1 was marked before the inventory came, so the first pass finds step 1 done and
    // moves on to step 2 at once.
    Step();
    EXPECT_EQ(Shown(), "Take second scrap on the street");
    EXPECT_EQ(TrainManager::CurrentStep(), 2);

    InventoryManager::MarkScrapAsTaken("train-2");
    // Running frames add up to 30 + 25 = 55 at the first check, too few for a new pass, and to 65
    // at the second. If the 120 paused frames counted, the new task would already show at the
    // first check.
    Step(30);
    engine::Time::SetTimeScale(0);
    Step(120);  // paused: the timer stands still
    engine::Time::SetTimeScale(1);
    Step(25);
    EXPECT_EQ(Shown(), "Take second scrap on the street");
    Step(10);
    EXPECT_EQ(Shown(), "Move scrap to recycler");
}

TEST_F(TasksManagerControllerTest, TheFirstRunShowsTheLaunchTaskAndPrintsTheTaskLineOnce) {
    MakeInventory();
    // 130 frames hold more than one pass, so the single printed line shows that a pass with an
    // unchanged task prints nothing.
    Step(130);
    EXPECT_EQ(Shown(), "Launch ship");
    EXPECT_EQ(TargetIds(), (std::vector<std::string>{"launch-ship"}));
    EXPECT_TRUE(Markers().empty()) << "the launch scene lies outside the graph of the street";
    EXPECT_EQ(hud, (std::vector<std::string>{"Task: Launch ship"}));
}

TEST_F(TasksManagerControllerTest, AShownPanelThatHidesPrintsOneLine) {
    StoreStep(6);
    MakeInventory();
    Step(2);
    EXPECT_EQ(Shown(), "Go to the abandoned base");
    EXPECT_EQ(hud, (std::vector<std::string>{"Task: Go to the abandoned base"}));
    EXPECT_EQ(TargetIds(), (std::vector<std::string>{"main-entrance"}));

    TrainManager::CompleteTrain();
    // Recalculate() does not wait for the timer. The second call finds no task again and must not
    // print a second "Task hidden".
    tasks->Recalculate();
    tasks->Recalculate();
    Step();
    EXPECT_EQ(Shown(), "<hidden>");
    EXPECT_EQ(panel->textLabel->text(), "");
    EXPECT_EQ(hud, (std::vector<std::string>{"Task: Go to the abandoned base", "Task hidden"}));
    EXPECT_TRUE(TargetIds().empty());
}

class TasksManagerOfficeTest : public TasksManagerControllerTest {
protected:
    // Only the scene differs from the street tests: step 6 shows the way to the base there, while
    // here the first pass ends the tutorial.
    std::string SceneName() const override { return "OfficeScene"; }
};

TEST_F(TasksManagerOfficeTest, TheFirstPassInTheOfficeEndsTheTutorialWithThePanelHidden) {
    StoreStep(6);
    MakeInventory();
    Step(2);
    EXPECT_TRUE(TrainManager::IsTrainEnded());
    EXPECT_EQ(Brisel::Sdk::ProgressManager::GetInt("x_train_end", 0), 1);
    EXPECT_EQ(Shown(), "<hidden>");
    EXPECT_TRUE(hud.empty());
}

TEST_F(TasksManagerControllerTest, StartUpHidesThePanelWithoutALine) {
    // Without an inventory no pass runs, so it is start-up that hides the panel and not the
    // outcome of a pass.
    Step(3);
    EXPECT_FALSE(panel->root->activeSelf());
    EXPECT_TRUE(hud.empty());
}

TEST_F(TasksManagerControllerTest, ACarriedEngineIsTheOnlyTaskAndHoldsTheTutorial) {
    StoreStep(1);
    InventoryManager::MarkScrapAsTaken("train-1");
    InventoryManager::SetEngineInHandsName("red");
    MakeInventory();
    // With train-1 taken, a pass would go on to step 2 as in the first test. The engine in hands
    // comes before that, and the step stays at 1 until the name is cleared.
    Step();
    EXPECT_EQ(Shown(), "Return engine to the ship");
    EXPECT_EQ(TargetIds(), (std::vector<std::string>{"engine-slot-red"}));
    EXPECT_EQ(TrainManager::CurrentStep(), 1);

    InventoryManager::SetEngineInHandsName(std::string());  // an empty name is no engine
    tasks->Recalculate();
    EXPECT_EQ(Shown(), "Take second scrap on the street");
    EXPECT_EQ(TrainManager::CurrentStep(), 2);
}

TEST_F(TasksManagerControllerTest, TheEngineTaskPointsAtItsSlotInTheStreet) {
    Label("engine-slot-blue");
    InventoryManager::SetEngineInHandsName("blue");
    // A direct call works without the inventory. The engine's name completes the id
    // "engine-slot-", which has to match the label placed above.
    tasks->Recalculate();
    ASSERT_EQ(Markers().size(), 1u);
    EXPECT_EQ(TextOf(*Markers()[0]), "Return engine");
    const auto task = tasks->GetEngineTask();
    ASSERT_TRUE(task && task->HintTarget);
    EXPECT_EQ(task->HintTarget->Scene, "StreetScene");
}

struct FullCase {
    const char* name;
    int slots;
    int scrap;
    bool shown;
};

class TasksManagerFullInventoryTest : public TasksManagerControllerTest, public ::testing::WithParamInterface<FullCase> {};

TEST_P(TasksManagerFullInventoryTest, AfterTheTutorialOnlyAFullLoadOfScrapAsksForTheRecycler) {
    const FullCase& c = GetParam();
    // With the end flag stored the tutorial gives no task, so whatever shows comes from the load.
    Brisel::Sdk::ProgressManager::SetInt("x_train_end", 1);
    InventoryManager::SetInventorySlotsCount(c.slots);
    for (int i = 0; i < c.scrap; ++i)
        ASSERT_TRUE(InventoryManager::TryTakeItem({Models::InventoryItemType::Scrap, "scrap-" + std::to_string(i)}));
    tasks->Recalculate();
    EXPECT_EQ(Shown(), c.shown ? "Move scrap to the ship" : "<hidden>");
    EXPECT_EQ(TargetIds(), c.shown ? std::vector<std::string>{"recycler"} : std::vector<std::string>{});
}

// 3 of 3 and 2 of 2 both ask for the recycler while 2 of 3 does not, so the load is measured
// against the current slot count and not a fixed number.
INSTANTIATE_TEST_SUITE_P(Loads, TasksManagerFullInventoryTest,
                         ::testing::Values(FullCase{"3 of 3", 3, 3, true}, FullCase{"2 of 3", 3, 2, false},
                                           FullCase{"none", 3, 0, false}, FullCase{"2 of 2", 2, 2, true}),
                         [](const ::testing::TestParamInfo<FullCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(TasksManagerControllerTest, DuringTheTutorialAFullLoadKeepsTheTutorialTask) {
    StoreStep(5);
    // This is the same 2 of 2 load that asks for the recycler after the tutorial; with step 5
    // stored, the tutorial's task wins.
    InventoryManager::SetInventorySlotsCount(2);
    ASSERT_TRUE(InventoryManager::TryTakeItem({Models::InventoryItemType::Scrap, "a"}));
    ASSERT_TRUE(InventoryManager::TryTakeItem({Models::InventoryItemType::Scrap, "b"}));
    tasks->Recalculate();
    EXPECT_EQ(Shown(), "Open the upgrade store");
}

TEST_F(TasksManagerControllerTest, MissingPanelAndMarkersAreReportedOnce) {
    tasks->taskDescriptionUIController = {};
    tasks->hintsManagerController = {};
    MakeInventory();
    // Several passes meet the empty references, yet each of the two is logged once.
    Step(150);
    EXPECT_EQ(logs.Count("no taskDescriptionUIController"), 1) << logs.Dump();
    EXPECT_EQ(logs.Count("no hintsManagerController"), 1);
}

}  // namespace
