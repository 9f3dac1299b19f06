/*
 * Exercises the static tutorial step machine from outside: a test may seed the progress store,
 * triggers a move through a manager call, then compares the step, task row, queued metrics, stored
 * keys and log. The store and the machine are shared static state, so seeding has to come before
 * the first TrainManager call of a test. The steps covered run from 0 to 6, and reaching the
 * office at step 6 ends the tutorial without a step 7. Table-driven suites cover out-of-range
 * stored steps and the two devices, while plain tests follow the scrap, engine, scene and
 * ship-launch paths.
 */
#include "Root/Train/Scripts/TrainManager.h"

#include "Root/Ads/AutoAdsManager.h"
#include "Root/Scrap/Scripts/InventoryManager.h"
#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/Progress/ProgressManager.h"

#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Brisel::Sdk::MetricsManager;
using Brisel::Sdk::ProgressManager;
using Root::Hints::Scripts::Models::TaskDetails;
using Root::Scrap::Scripts::InventoryManager;
using Root::Train::Scripts::TrainManager;
namespace Models = Root::Scrap::Scripts::Models;

// The step machine reads the store at its first use in each test, so a test stores what a
// previous run left before touching it.
class TrainManagerTest : public testhost::EngineTest {
protected:
    // The street is the active scene from the start because the scene decides the outcome at step
    // 6: the street gives a task there, while the office ends the tutorial.
    void SetUp() override {
        EngineTest::SetUp();
        NewScene("StreetScene");
    }

    // Writes the key directly instead of going through ChangeCurrentStep, so seeding queues no
    // PassTrainStep event and sets no x_pass_train key; the event lists below hold just what the
    // test itself caused.
    static void StoreStep(int step) { ProgressManager::SetInt("x_train_current_step", step); }

    // Sub-types of the queued events of one type, in queue order.
    static std::vector<std::string> Events(const std::string& type) {
        // Reads the queue without emptying it, so a later call in the same test returns the
        // earlier events again, and a total of 1 stays 1 when nothing new is sent.
        std::vector<std::string> out;
        for (const auto& e : MetricsManager::QueuedEvents())
            if (e.Type == type) out.push_back(e.SubType);
        return out;
    }

    // The two ASSERT checks guard the reads of tasks[0] and HintTarget that follow them. They
    // return from this helper alone, so the calling test goes on after a failure.
    static void ExpectTask(const std::vector<TaskDetails>& tasks, const std::string& description, const std::string& id,
                           const std::string& text, const std::string& scene) {
        ASSERT_EQ(tasks.size(), 1u);
        EXPECT_EQ(tasks[0].Description, description);
        ASSERT_TRUE(tasks[0].HintTarget.has_value());
        EXPECT_EQ(tasks[0].HintTarget->HintTargetId, id);
        EXPECT_EQ(tasks[0].HintTarget->Text, text);
        EXPECT_EQ(tasks[0].HintTarget->Scene, scene);
    }
};

// Nothing is stored, so the step defaults to 0. The task names ShipStartScene although StreetScene
// is active: a row carries the scene of its target, not the one the player is in.
TEST_F(TrainManagerTest, FirstRunAsksToLaunchTheShipInTheLaunchScene) {
    EXPECT_EQ(TrainManager::CurrentStep(), 0);
    EXPECT_FALSE(TrainManager::IsTrainEnded());
    ExpectTask(TrainManager::GetCurrentTasks(), "Launch ship", "launch-ship", "Launch ship", "ShipStartScene");
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The stored value goes into the progress store, read is the step expected back, and logged tells
// whether the range error must appear.
struct StoredStepCase {
    const char* name;
    int stored;
    int read;
    bool logged;
};

class TrainManagerStoredStepTest : public TrainManagerTest, public ::testing::WithParamInterface<StoredStepCase> {};

TEST_P(TrainManagerStoredStepTest, IsReadAsTheNearestStepWithOneError) {
    const StoredStepCase& c = GetParam();
    StoreStep(c.stored);
    EXPECT_EQ(TrainManager::CurrentStep(), c.read);
    // The repeated read matters for the count below: an error logged on each read would give 2
    // instead of 1.
    EXPECT_EQ(TrainManager::CurrentStep(), c.read);
    EXPECT_FALSE(TrainManager::GetCurrentTasks().empty());  // the player still has a task
    EXPECT_EQ(logs.Count("is outside 0-6"), c.logged ? 1 : 0) << logs.Dump();
}

// Values outside 0-6 are clamped to the nearer end: -3 gives 0, while 9 and 2147483647 give 6. The
// ends 0 and 6 are legal themselves and must log nothing.
INSTANTIATE_TEST_SUITE_P(Steps, TrainManagerStoredStepTest,
                         ::testing::Values(StoredStepCase{"below", -3, 0, true}, StoredStepCase{"above", 9, 6, true},
                                           StoredStepCase{"huge", 2147483647, 6, true},
                                           StoredStepCase{"first", 0, 0, false}, StoredStepCase{"last", 6, 6, false}),
                         [](const ::testing::TestParamInfo<StoredStepCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// From step 1, the taken train-1 leads to step 2 and the taken train-2 leads on to 3, where the
// recycler row is returned. Step 2 is passed without ever showing its task, yet it still gets its
// own event and pass key.
TEST_F(TrainManagerTest, BothScrapsAlreadyTakenMoveStepOneToThreeInOnePass) {
    StoreStep(1);
    ASSERT_TRUE(InventoryManager::TryTakeItem({Models::InventoryItemType::Scrap, "train-1"}));  // carried
    InventoryManager::MarkScrapAsTaken("train-2");                                             // recycled
    ExpectTask(TrainManager::GetCurrentTasks(), "Move scrap to recycler", "recycler", "Recycler", "StreetScene");
    EXPECT_EQ(TrainManager::CurrentStep(), 3);
    EXPECT_EQ(Events("PassTrainStep"), (std::vector<std::string>{"2", "3"}));
    // The default of -1 tells a key that was never written from a stored step.
    EXPECT_EQ(ProgressManager::GetInt("x_train_current_step", -1), 3);
    EXPECT_EQ(ProgressManager::GetInt("x_pass_train_2", 0), 1);
    EXPECT_EQ(ProgressManager::GetInt("x_pass_train_3", 0), 1);
}

TEST_F(TrainManagerTest, EachStepWaitsForItsScrapAndShowsItsRow) {
    StoreStep(1);
    ExpectTask(TrainManager::GetCurrentTasks(), "Take scrap on the street", "train-1", "Take scrap", "StreetScene");
    InventoryManager::MarkScrapAsTaken("train-1");
    ExpectTask(TrainManager::GetCurrentTasks(), "Take second scrap on the street", "train-2", "Take scrap",
               "StreetScene");
    EXPECT_EQ(TrainManager::CurrentStep(), 2);
    TrainManager::OnRecyclerOpen();  // nothing to do with the tutorial yet
    EXPECT_EQ(TrainManager::CurrentStep(), 2);
}

TEST_F(TrainManagerTest, AStepReachedBeforeSendsNoSecondEventButIsStored) {
    // The pass key marks step 4 as already reported. It holds back the event alone: the current
    // step and its stored value still change, here straight from 0 to 4.
    ProgressManager::SetInt("x_pass_train_4", 1);
    TrainManager::ChangeCurrentStep(4);
    EXPECT_TRUE(Events("PassTrainStep").empty());
    EXPECT_EQ(TrainManager::CurrentStep(), 4);
    EXPECT_EQ(ProgressManager::GetInt("x_train_current_step", -1), 4);
    ExpectTask(TrainManager::GetCurrentTasks(), "Take engine on the street", "train-engine", "Take engine",
               "StreetScene");

    TrainManager::ChangeCurrentStep(5);  // a first visit: one event
    TrainManager::ChangeCurrentStep(5);
    EXPECT_EQ(Events("PassTrainStep"), (std::vector<std::string>{"5"}));
}

// The step is stored before the device opens and after is the step expected once it has; equal
// values mean that the opening must be ignored.
struct DeviceCase {
    const char* name;
    int step;
    bool recycler;  // else the upgrade store
    int after;
};

class TrainManagerDeviceTest : public TrainManagerTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(TrainManagerDeviceTest, OpensMoveOnlyTheirOwnStep) {
    const DeviceCase& c = GetParam();
    StoreStep(c.step);
    if (c.recycler) TrainManager::OnRecyclerOpen();
    else TrainManager::OnStoreOpen();
    EXPECT_EQ(TrainManager::CurrentStep(), c.after);
    // A move is worth exactly one event: the store at 5 goes to 6 and expects 1, the store at 4
    // stays at 4 and expects 0.
    EXPECT_EQ(Events("PassTrainStep").size(), c.after == c.step ? 0u : 1u);
}

// Each device is tried at its own step, 3 for the recycler and 5 for the store, and at the
// neighbours on both sides. No scrap is put in the inventory, so the move from 3 to 4 hangs on the
// opening, not on having recycled something.
INSTANTIATE_TEST_SUITE_P(Devices, TrainManagerDeviceTest,
                         ::testing::Values(DeviceCase{"recycler at 2", 2, true, 2},
                                           DeviceCase{"recycler at 3 without scrap", 3, true, 4},
                                           DeviceCase{"recycler at 4", 4, true, 4},
                                           DeviceCase{"store at 4", 4, false, 4}, DeviceCase{"store at 5", 5, false, 6},
                                           DeviceCase{"store at 6", 6, false, 6}),
                         [](const ::testing::TestParamInfo<DeviceCase>& info) {
                             // GoogleTest allows just letters, digits and underscores in these
                             // names and needs them unique, so the free-text name goes through
                             // CaseName together with its index.
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(TrainManagerTest, TheReturnedTutorialEngineMovesStepFourToFive) {
    StoreStep(4);
    InventoryManager::AddEngine("red");  // another engine does not count
    ExpectTask(TrainManager::GetCurrentTasks(), "Take engine on the street", "train-engine", "Take engine",
               "StreetScene");
    InventoryManager::AddEngine("train");
    ExpectTask(TrainManager::GetCurrentTasks(), "Open the upgrade store", "computer", "Computer", "StreetScene");
    EXPECT_EQ(TrainManager::CurrentStep(), 5);
}

TEST_F(TrainManagerTest, TheOfficeEndsTheTutorialWhileTheStreetPointsThere) {
    StoreStep(6);
    ExpectTask(TrainManager::GetCurrentTasks(), "Go to the abandoned base", "main-entrance", "Main Entrance",
               "StreetScene");
    EXPECT_FALSE(TrainManager::IsTrainEnded());
    EXPECT_TRUE(Events("PassTrain").empty());

    NewScene("OfficeScene");
    EXPECT_TRUE(TrainManager::GetCurrentTasks().empty());
    EXPECT_TRUE(TrainManager::IsTrainEnded());
    // The end is kept apart from the step, in x_train_end, so the step stays 6 and cannot tell
    // whether the tutorial is over; IsTrainEnded can.
    EXPECT_EQ(TrainManager::CurrentStep(), 6);
    EXPECT_EQ(ProgressManager::GetInt("x_train_end", 0), 1);
    EXPECT_EQ(Events("PassTrain").size(), 1u);

    NewScene("StreetScene");  // ended: no task anywhere, no second end
    EXPECT_TRUE(TrainManager::GetCurrentTasks().empty());
    EXPECT_EQ(Events("PassTrain").size(), 1u);
}

// With the flag stored, step 6 on the street gives no task, whereas the same step without it
// points at main-entrance. The flag outranks the step.
TEST_F(TrainManagerTest, AStoredEndIsReadAtFirstUse) {
    ProgressManager::SetInt("x_train_end", 1);
    StoreStep(6);
    EXPECT_TRUE(TrainManager::IsTrainEnded());
    EXPECT_TRUE(TrainManager::GetCurrentTasks().empty());
}

// The result tells whether the launch is accepted, not whether the step moved: it is true at step
// 0, which becomes 1, and true at step 1, which stays. After the end it is false, with one log
// line and no change to step, store or queue.
TEST_F(TrainManagerTest, ShipLaunchStartsStepOneOnlyFromStepZeroAndIsRefusedAfterTheEnd) {
    EXPECT_TRUE(TrainManager::OnShipLaunch());
    EXPECT_EQ(TrainManager::CurrentStep(), 1);
    EXPECT_EQ(Events("PassTrainStep"), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(TrainManager::OnShipLaunch());  // at another step nothing happens
    EXPECT_EQ(TrainManager::CurrentStep(), 1);
    EXPECT_TRUE(logs.Errors().empty());

    TrainManager::CompleteTrain();
    // Taken after CompleteTrain, so events from the end itself belong to the baseline and just
    // those of the refused launch would show.
    const size_t queued = MetricsManager::QueuedCount();
    EXPECT_FALSE(TrainManager::OnShipLaunch());
    EXPECT_EQ(logs.Count("Train ended but OnShipLaunched invoked"), 1);
    EXPECT_EQ(TrainManager::CurrentStep(), 1);
    EXPECT_TRUE(TrainManager::IsTrainEnded());
    EXPECT_EQ(ProgressManager::GetInt("x_train_current_step", -1), 1);
    EXPECT_EQ(MetricsManager::QueuedCount(), queued);
}

TEST_F(TrainManagerTest, TheRateUsCheckRunsOnReachingStepFiveAndAtTheEnd) {
    // The check announces itself in the log; without a schedule that does, there is nothing to count.
    Root::Ads::AutoAdsManager::ShowRateUs();
    if (logs.Count("ShowRateUs") == 0) GTEST_SKIP() << "the rate-us schedule on this branch does not log its checks";
    // Drops the line of the probing call above, so the counts below start from 0.
    logs.Clear();

    StoreStep(4);
    TrainManager::OnStoreOpen();  // the terminal at step 4 does nothing
    EXPECT_EQ(logs.Count("ShowRateUs"), 0);
    InventoryManager::AddEngine("train");
    TrainManager::GetCurrentTasks();
    TrainManager::GetCurrentTasks();
    EXPECT_EQ(logs.Count("ShowRateUs"), 1);
    // This opening moves step 5 to 6, a step change that brings no check.
    TrainManager::OnStoreOpen();
    EXPECT_EQ(logs.Count("ShowRateUs"), 1);
    TrainManager::CompleteTrain();
    EXPECT_EQ(logs.Count("ShowRateUs"), 2);
}

}  // namespace
