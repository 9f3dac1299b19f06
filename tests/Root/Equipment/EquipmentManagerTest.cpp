/*
 * Checks the table of upgrades and the way a level rises. UpLevel moves an upgrade to its next
 * level, stores it through ProgressManager, queues an EquipmentUpgrade event and raises
 * EquipmentUpdateEvent; at the last level it does nothing. The ladder suite climbs each upgrade
 * from its first level to its last, and the stored suite writes a level before the table is first
 * used and checks what is read, including values out of range.
 */
#include "Root/Equipment/Scripts/EquipmentManager.h"

#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/Progress/ProgressManager.h"

#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Brisel::Sdk::MetricEvent;
using Brisel::Sdk::MetricsManager;
using Brisel::Sdk::ProgressManager;
using Root::Equipment::Scripts::EquipmentManager;
using Root::Equipment::Scripts::Models::EquipmentUpgrade;

class EquipmentManagerTest : public testhost::EngineTest {
protected:
    // Picks out the upgrade events as copies, so other metrics in the queue do not disturb the
    // counts or the order.
    static std::vector<MetricEvent> Upgrades() {
        std::vector<MetricEvent> out;
        for (const auto& e : MetricsManager::QueuedEvents())
            if (e.Type == "EquipmentUpgrade") out.push_back(e);
        return out;
    }
};

TEST_F(EquipmentManagerTest, AFreshGameHasNoLightNoDamageAndAHundredOfCharge) {
    EXPECT_EQ(EquipmentManager::Flashlight().Level, 0);
    EXPECT_EQ(EquipmentManager::Zeus().Level, 0);
    EXPECT_EQ(EquipmentManager::Electricity().Level, 1);
    EXPECT_FLOAT_EQ(EquipmentManager::Flashlight().CurrentValue(), 0.0f);
    EXPECT_FLOAT_EQ(EquipmentManager::Zeus().CurrentValue(), 0.0f);
    EXPECT_FLOAT_EQ(EquipmentManager::Electricity().CurrentValue(), 100.0f);
    // An assertion, since the next line would otherwise go through a null pointer.
    ASSERT_NE(EquipmentManager::Electricity().NextLevel(), nullptr);
    EXPECT_EQ(EquipmentManager::Electricity().NextLevel()->Cost, 50);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

struct LadderCase {
    std::string name;
    // A function, not a reference to the upgrade: the cases are built before the tests run, and
    // calling it then would read the store too early.
    EquipmentUpgrade& (*upgrade)();
    std::string key;
    int firstLevel;
    std::vector<float> values;  // after each level-up
    std::vector<int> costs;     // of the next level before each level-up
};

class EquipmentLadderTest : public EquipmentManagerTest, public ::testing::WithParamInterface<LadderCase> {};

// Each level-up is told once, with the level before it, stores the new level before the listeners
// run, and the last level offers nothing more.
TEST_P(EquipmentLadderTest, EachLevelUpIsToldStoredAndRaisedUntilTheLastLevel) {
    const LadderCase& c = GetParam();
    EquipmentUpgrade& upgrade = c.upgrade();
    std::vector<int> storedWhenRaised;
    // The listener reads the store at the moment the event is raised; a level stored only
    // afterwards would show here as the previous level, or as -1 the first time.
    EquipmentManager::EquipmentUpdateEvent().Subscribe(
        [&] { storedWhenRaised.push_back(ProgressManager::GetInt(c.key, -1)); });

    for (size_t i = 0; i < c.values.size(); ++i) {
        ASSERT_NE(upgrade.NextLevel(), nullptr) << "before level-up " << i;
        // Read before the level-up, so costs[i] is the price of reaching values[i].
        EXPECT_EQ(upgrade.NextLevel()->Cost, c.costs[i]);
        EquipmentManager::UpLevel(upgrade);
        EXPECT_FLOAT_EQ(upgrade.CurrentValue(), c.values[i]);
    }
    // A null next level is how the table marks the end of the ladder.
    EXPECT_EQ(upgrade.NextLevel(), nullptr);
    // Any effect of this call would show below as an extra event, an extra notification or a
    // higher level.
    EquipmentManager::UpLevel(upgrade);  // at the last level: nothing at all

    // Flashlight and zeus: 0 + 3 = 3. Electricity: 1 + 2 = 3.
    const int last = c.firstLevel + static_cast<int>(c.values.size());
    EXPECT_EQ(upgrade.Level, last);
    EXPECT_EQ(ProgressManager::GetInt(c.key, -1), last);
    std::vector<int> expectedStored;
    // Starts one above the first level, which is never raised: electricity expects 2 and 3.
    for (int level = c.firstLevel + 1; level <= last; ++level) expectedStored.push_back(level);
    EXPECT_EQ(storedWhenRaised, expectedStored);
    const auto told = Upgrades();
    ASSERT_EQ(told.size(), c.values.size());
    for (size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].SubType, upgrade.Id);
        // The level before each rise: "0", "1", "2" for flashlight and "1", "2" for electricity.
        EXPECT_EQ(told[i].Value, std::to_string(c.firstLevel + static_cast<int>(i)));
    }
}

// Electricity has one rung fewer because it already begins at level 1, with a value of 100.
INSTANTIATE_TEST_SUITE_P(
    Upgrades, EquipmentLadderTest,
    ::testing::Values(LadderCase{"flashlight", &EquipmentManager::Flashlight, "x_flashlight_level", 0, {15, 30, 50}, {10, 30, 60}},
                      LadderCase{"zeus", &EquipmentManager::Zeus, "x_zeus_level", 0, {25, 40, 50}, {15, 30, 60}},
                      LadderCase{"electricity", &EquipmentManager::Electricity, "x_electricity_level", 1, {150, 200}, {50, 100}}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

struct StoredCase {
    std::string name;
    EquipmentUpgrade& (*upgrade)();
    std::string key;
    int stored;
    int level;  // read into the table
    bool damaged;
};

class EquipmentStoredLevelTest : public EquipmentManagerTest, public ::testing::WithParamInterface<StoredCase> {};

// Levels come from the store when the table is first used. A level the store could never have been
// given is a damaged store: one error, and the nearest real level instead of a worthless one.
TEST_P(EquipmentStoredLevelTest, TheTableReadsItsLevelsFromTheStoreAtFirstUse) {
    const StoredCase& c = GetParam();
    // Has to come before the first call of c.upgrade(): once the table has read its levels, a
    // change in the store goes unnoticed.
    ProgressManager::SetInt(c.key, c.stored);
    EXPECT_EQ(c.upgrade().Level, c.level);
    // A level within range is read without an error; a damaged one gives exactly one.
    EXPECT_EQ(logs.Errors().size(), c.damaged ? 1u : 0u) << logs.Dump();
    if (c.damaged) {
        EXPECT_TRUE(logs.Contains("stored level " + std::to_string(c.stored) + " under \"" + c.key + "\""))
            << logs.Dump();
    }
}

// Out-of-range levels go to the nearest end of the ladder: 9 becomes 3, -1 becomes 0, and
// electricity's 0 becomes 1, although 0 is a proper level for the other two.
INSTANTIATE_TEST_SUITE_P(
    Levels, EquipmentStoredLevelTest,
    ::testing::Values(StoredCase{"flashlight_2", &EquipmentManager::Flashlight, "x_flashlight_level", 2, 2, false},
                      StoredCase{"zeus_3", &EquipmentManager::Zeus, "x_zeus_level", 3, 3, false},
                      StoredCase{"zeus_9_too_high", &EquipmentManager::Zeus, "x_zeus_level", 9, 3, true},
                      StoredCase{"flashlight_minus1", &EquipmentManager::Flashlight, "x_flashlight_level", -1, 0, true},
                      StoredCase{"electricity_0_below_its_first", &EquipmentManager::Electricity,
                                 "x_electricity_level", 0, 1, true}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

}  // namespace
