/*
 * Checks the charger and the electricity pool it fills. After a completed hold, Reload queues one
 * UseCharger event and starts a routine that adds one unit a frame to the pool until its maximum
 * is reached or passed, then sets the fixture's time back to 0. The pool takes its maximum from
 * the electricity upgrade and hands its level to ProgressManager: at most once a second while it
 * changes, and also when it is destroyed or the game is paused. The later tests run the pool
 * without a charger.
 */
#include "Root/Electricity/Scripts/ChargerContoller.h"

#include "Core/Base/DynamicObjects/DynamicObject.h"
#include "Root/Electricity/Scripts/ElectricityController.h"
#include "Root/Equipment/Scripts/EquipmentManager.h"
#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/Progress/ProgressManager.h"
#include "Sdk/Progress/ProgressManagerController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Storage/Preferences.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Brisel::Sdk::MetricsManager;
using Brisel::Sdk::ProgressManager;
using Root::Electricity::Scripts::ChargerContoller;
using Root::Electricity::Scripts::ElectricityController;
using Root::Equipment::Scripts::EquipmentManager;
using Vorlun::Systems::DynamicObject;

// The pool's level is stored under this key; tests write it before the pool starts or read it back
// afterwards.
constexpr const char* LevelKey = "x_electricity_current_level";

// A scene with the pool and one charger whose fixture the player has just completed.
class ChargerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        pool = Spawn("Electricity")->AddComponent<ElectricityController>();
        engine::GameObject* station = Spawn("Charger");
        fixture = station->AddComponent<DynamicObject>();
        fixture->totalTime = 2.0f;
        charger = station->AddComponent<ChargerContoller>();
        // The pool has its starting level after this step, so tests assign their own level later
        // than this.
        Step();
    }

    // Puts the fixture into the state of a finished hold and calls Reload directly, with no player
    // input involved.
    void CompleteHold() {
        fixture->currentTime = fixture->totalTime;
        charger->Reload();
    }
    // The charger marks the end of a refill by setting the fixture's time to 0, so this stays
    // false while the routine is running.
    bool Done() const { return fixture->currentTime == 0.0f; }
    static int UseChargerEvents() {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise; events from all chargers are counted
        // together.
        for (const auto& e : MetricsManager::QueuedEvents()) n += e.Type == "UseCharger";
        return n;
    }

    ElectricityController* pool = nullptr;
    DynamicObject* fixture = nullptr;
    ChargerContoller* charger = nullptr;
};

struct RefillCase {
    std::string name;
    float start;
    // May lie above the maximum, because the last step is a whole unit and is not cut.
    float end;
    int steps;  // frames with a step, one step a frame
};

class ChargerRefillTest : public ChargerTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(ChargerRefillTest, FillsOneUnitAFrameUntilTheMaximumIsReachedOrPassed) {
    const RefillCase& c = GetParam();
    pool->ElectricityCurrentLevel = c.start;
    CompleteHold();
    int frames = 0;
    // The limit of 1000 turns a refill that never ends into a failed check instead of an endless
    // loop.
    while (!Done() && frames < 1000) {
        Step();
        ++frames;
    }
    EXPECT_TRUE(Done()) << "the fixture is usable again";
    EXPECT_FLOAT_EQ(pool->ElectricityCurrentLevel, c.end);
    // Two frames of slack cover those in which the routine starts or finishes without adding a
    // unit.
    EXPECT_NEAR(frames, c.steps, 2);
    EXPECT_EQ(UseChargerEvents(), 1);
}

// From -20 it takes 120 steps to reach 100. From 99.5, still below 100, one whole step gives
// 100.5. At 100 and 130 no step is made and the level is not lowered, yet the event is queued and
// the fixture released.
INSTANTIATE_TEST_SUITE_P(Levels, ChargerRefillTest,
                         ::testing::Values(RefillCase{"FromMinus20", -20.0f, 100.0f, 120},
                                           RefillCase{"From99Point5", 99.5f, 100.5f, 1},
                                           RefillCase{"AtTheMaximum", 100.0f, 100.0f, 0},
                                           RefillCase{"AboveTheMaximum", 130.0f, 130.0f, 0}),
                         [](const ::testing::TestParamInfo<RefillCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(ChargerTest, AnUpgradeBoughtDuringARefillRaisesItsGoal) {
    pool->ElectricityCurrentLevel = 50.0f;
    CompleteHold();
    Step(10);
    EXPECT_FALSE(Done());
    // The refill stands near 60 here. The routine must read the maximum anew as it runs: with the
    // 100 it began with, it would stop 50 units short.
    EquipmentManager::UpLevel(EquipmentManager::Electricity());
    EXPECT_FLOAT_EQ(pool->ElectricityMaxLevel, 150.0f);
    RunUntil([&] { return Done(); }, 400, "refill done");
    EXPECT_FLOAT_EQ(pool->ElectricityCurrentLevel, 150.0f);
    // Electricity begins at level 1, so its first upgrade stores 2.
    EXPECT_EQ(ProgressManager::GetInt("x_electricity_level", 0), 2);
}

TEST_F(ChargerTest, TwoChargersEachAddTheirOwnSteps) {
    engine::GameObject* second = Spawn("Charger2");
    auto* otherFixture = second->AddComponent<DynamicObject>();
    auto* other = second->AddComponent<ChargerContoller>();
    Step();
    pool->ElectricityCurrentLevel = 0.0f;
    CompleteHold();
    other->Reload();
    Step(10);
    // Two chargers at one unit a frame give 2 x 10 = 20; the tolerance of 4 allows each charger
    // two idle frames.
    EXPECT_NEAR(pool->ElectricityCurrentLevel, 20.0f, 4.0f);
    // Both routines watch the same pool level, so both fixtures are released once the shared
    // maximum is reached.
    RunUntil([&] { return Done() && otherFixture->currentTime == 0.0f; }, 200, "both done");
    EXPECT_EQ(UseChargerEvents(), 2);
}

TEST_F(ChargerTest, WithoutAPoolNothingIsQueuedAndTheFixtureStaysCompleted) {
    engine::Runtime::Get().Destroy(&pool->gameObject());
    Step();
    CompleteHold();
    Step(5);
    EXPECT_EQ(UseChargerEvents(), 0);
    // The hold is not used up when there is no pool to fill; a reset to 0 would mean the charger
    // took it for a finished refill.
    EXPECT_EQ(fixture->currentTime, fixture->totalTime);
    EXPECT_GE(logs.CountAtLeast(engine::LogLevel::Error), 1);
}

TEST_F(ChargerTest, WithoutAFixtureNothingIsQueuedOrRefilled) {
    // This object has no DynamicObject beside the charger.
    auto* lone = Spawn("Bare")->AddComponent<ChargerContoller>();
    Step();
    EXPECT_GE(logs.CountAtLeast(engine::LogLevel::Error), 1);  // told at start
    pool->ElectricityCurrentLevel = 10.0f;
    lone->Reload();
    Step(5);
    EXPECT_EQ(UseChargerEvents(), 0);
    // The pool is present and far from full, so the missing fixture alone is what prevents the
    // refill.
    EXPECT_FLOAT_EQ(pool->ElectricityCurrentLevel, 10.0f);
}

TEST_F(ChargerTest, AScenePoolDestroyedMidRefillStoresTheLevelReached) {
    pool->ElectricityCurrentLevel = 0.0f;
    CompleteHold();
    Step(30);
    const float reached = pool->ElectricityCurrentLevel;
    // Makes sure the refill was well under way; otherwise a stored level near 0 would also pass
    // the check below.
    EXPECT_GT(reached, 20.0f);
    // On its way out the pool hands its level to ProgressManager, without waiting for the
    // once-a-second limit.
    engine::Runtime::Get().Destroy(&pool->gameObject());
    Step(3);
    // The routine may take one more step in the frame the scene ends in; then it ends with it.
    EXPECT_NEAR(ProgressManager::GetFloat(LevelKey, -1.0f), reached, 1.0f);
}

// ---- The pool on its own

class ElectricityPoolTest : public testhost::EngineTest {
protected:
    // The pool reads the stored level as it starts, so a test that needs one must store it before
    // calling this.
    ElectricityController* StartPool() {
        auto* pool = Spawn("Electricity")->AddComponent<ElectricityController>();
        Step();
        return pool;
    }
};

TEST_F(ElectricityPoolTest, ANewInstallStartsFullAtTheFirstMaximum) {
    ElectricityController* pool = StartPool();
    EXPECT_FLOAT_EQ(pool->ElectricityCurrentLevel, 100.0f);
    EXPECT_FLOAT_EQ(pool->ElectricityMaxLevel, 100.0f);
}

TEST_F(ElectricityPoolTest, AStoredLevelAboveTheMaximumIsKept) {
    ProgressManager::SetFloat(LevelKey, 150.0f);
    ElectricityController* pool = StartPool();
    EXPECT_FLOAT_EQ(pool->ElectricityCurrentLevel, 150.0f);
    // The maximum follows the upgrade level, not the stored charge, and the 150 is not cut down to
    // it.
    EXPECT_FLOAT_EQ(pool->ElectricityMaxLevel, 100.0f);
}

TEST_F(ElectricityPoolTest, AnotherUpgradeLeavesTheMaximumAndAnUnsubscribedPoolIsNotCalled) {
    ElectricityController* pool = StartPool();
    EquipmentManager::UpLevel(EquipmentManager::Flashlight());
    EXPECT_FLOAT_EQ(pool->ElectricityMaxLevel, 100.0f);
    EXPECT_EQ(EquipmentManager::EquipmentUpdateEvent().Count(), 1);
    engine::Runtime::Get().Destroy(&pool->gameObject());
    Step();
    // The event is static and outlives the pool; a subscription left behind would call into a
    // destroyed object.
    EXPECT_EQ(EquipmentManager::EquipmentUpdateEvent().Count(), 0);
    EquipmentManager::UpLevel(EquipmentManager::Electricity());  // nobody left to tell
}

TEST_F(ElectricityPoolTest, AKillAfterAChangeKeepsTheLevelOfThePeriodicSave) {
    auto* store = Spawn("Progress")->AddComponent<Brisel::Sdk::ProgressManagerController>();
    ElectricityController* pool = StartPool();
    store->Init();
    pool->ElectricityCurrentLevel = 42.0f;
    // Half a second more than the interval, so that one periodic save falls within it.
    StepSeconds(store->SaveIntervalInSeconds + 0.5);
    engine::Prefs().SimulateKill();
    EXPECT_FLOAT_EQ(ProgressManager::GetFloat(LevelKey, -1.0f), 42.0f);
}

TEST_F(ElectricityPoolTest, ADrainingLevelIsHandedOverAtMostOnceASecond) {
    ElectricityController* pool = StartPool();
    pool->ElectricityCurrentLevel = 90.0f;
    Step();
    EXPECT_FLOAT_EQ(ProgressManager::GetFloat(LevelKey, -1.0f), 90.0f);  // the first change at once
    pool->ElectricityCurrentLevel = 80.0f;
    // After 30 frames the second since the last handover is not over, so 80 is held back; after 40
    // more it is, and 80 goes through.
    Step(30);
    EXPECT_FLOAT_EQ(ProgressManager::GetFloat(LevelKey, -1.0f), 90.0f);
    Step(40);
    EXPECT_FLOAT_EQ(ProgressManager::GetFloat(LevelKey, -1.0f), 80.0f);
}

TEST_F(ElectricityPoolTest, GoingToTheBackgroundSavesTheLevelToDisk) {
    ElectricityController* pool = StartPool();
    pool->ElectricityCurrentLevel = 90.0f;
    Step();  // handed over at once; the next change waits for the throttle
    // Falls within the second after the first handover, so it is still held back when the pause
    // comes.
    pool->ElectricityCurrentLevel = 33.0f;
    Step();
    // The pause must hand over the waiting 33 and write it to disk at once, since the kill that
    // follows allows no later save.
    engine::Runtime::Get().SetPaused(true);
    engine::Prefs().SimulateKill();
    EXPECT_FLOAT_EQ(ProgressManager::GetFloat(LevelKey, -1.0f), 33.0f);
}

}  // namespace
