/*
 * Pins down the rules of the quick inventory: which stored values it accepts, how scrap is carried
 * and recycled, how silver is spent and how slots open. A typical test writes starting values into
 * ProgressManager, calls the static InventoryManager members, then compares what the getters
 * return with what the store holds and which events were raised. Subscribing comes after the
 * preparing calls, so that the recorded list holds just the events of the call under test. The
 * parameterised suites run one test body over the limits of a number or the forms of a stored
 * text.
 */
#include "Root/Scrap/Scripts/InventoryManager.h"

#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/Progress/ProgressManager.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Brisel::Sdk::ProgressManager;
using Root::Scrap::Scripts::InventoryManager;
using Item = Root::Scrap::Scripts::Models::InventoryItem;
using Kind = Root::Scrap::Scripts::Models::InventoryItemType;

Item ScrapItem(const std::string& id) { return Item{Kind::Scrap, id}; }

// Each comparison adds 0 or 1 to the count, so the result is the number of queued metrics events
// whose type equals the text exactly.
int QueuedOf(const std::string& type) {
    int n = 0;
    for (const auto& e : Brisel::Sdk::MetricsManager::QueuedEvents()) n += e.Type == type;
    return n;
}

// The quick inventory over this test's own progress store; nothing is read until first use, so a
// test stores its starting values before touching any member.
class InventoryManagerTest : public testhost::EngineTest {
protected:
    // Counts each raise of the three events, and the order in which they came.
    void Listen() {
        // The handlers write into this fixture's list, so an event must not be raised once the
        // fixture is gone. Events raised before this call leave no entry.
        InventoryManager::InventoryItemsChangeEvent().Subscribe([this] { raised.push_back("items"); });
        InventoryManager::SilverCountChangeEvent().Subscribe([this] { raised.push_back("silver"); });
        InventoryManager::InventorySlotsCountChangedEvent().Subscribe([this] { raised.push_back("slots"); });
    }
    std::vector<std::string> raised;
};

// ---- Loading

struct SlotLoadCase {
    std::string name;
    // No value means the key is left out of the store, which differs from a stored 0: both load 2
    // slots, but only the stored 0 is logged.
    std::optional<int> stored;
    int slots;
    bool warns;
};

class InventorySlotLoadTest : public InventoryManagerTest, public ::testing::WithParamInterface<SlotLoadCase> {};

TEST_P(InventorySlotLoadTest, LoadsTheStoredSlotCountWithinTwoToFour) {
    const SlotLoadCase& c = GetParam();
    if (c.stored) ProgressManager::SetInt("x_inventory_slots_count", *c.stored);
    EXPECT_EQ(InventoryManager::InventorySlotsCount(), c.slots);
    // The two limits behave differently. A stored 6 is cut to 4 without a log line, while 0 and -5
    // are raised to 2 with exactly one line.
    EXPECT_EQ(logs.Count("[InventoryManager]"), c.warns ? 1 : 0) << logs.Dump();
    // The take rule follows the loaded count.
    for (int i = 0; i < c.slots; ++i) EXPECT_TRUE(InventoryManager::TryTakeItem(ScrapItem(std::to_string(i))));
    // With a stored 6 the loop carries ids 0 to 3 and this fifth take must fail, which shows that
    // the limited count decides and not the stored one.
    EXPECT_FALSE(InventoryManager::TryTakeItem(ScrapItem("one too many")));
}

INSTANTIATE_TEST_SUITE_P(Stored, InventorySlotLoadTest,
                         ::testing::Values(SlotLoadCase{"Absent", std::nullopt, 2, false},
                                           SlotLoadCase{"Three", 3, 3, false}, SlotLoadCase{"Four", 4, 4, false},
                                           SlotLoadCase{"Six", 6, 4, false}, SlotLoadCase{"Zero", 0, 2, true},
                                           SlotLoadCase{"MinusFive", -5, 2, true}),
                         [](const ::testing::TestParamInfo<SlotLoadCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(InventoryManagerTest, LoadsTheStoredBalancesAndStartsWithNothingCarried) {
    // The two balances get different numbers, so a load that mixed up the keys would fail the
    // checks below.
    ProgressManager::SetInt("x_silver_count", 40);
    ProgressManager::SetInt("x_money_count", 7);
    EXPECT_EQ(InventoryManager::SilverCount(), 40);
    EXPECT_EQ(InventoryManager::MoneyCount(), 7);
    EXPECT_TRUE(InventoryManager::InventoryItems().empty());
    EXPECT_FALSE(InventoryManager::EngineInHandsName().has_value());
    EXPECT_TRUE(InventoryManager::FoundedEngines().empty());
}

struct EngineTextCase {
    std::string name;
    std::string stored;
    std::vector<std::string> engines;
};

class InventoryEngineTextTest : public InventoryManagerTest, public ::testing::WithParamInterface<EngineTextCase> {};

TEST_P(InventoryEngineTextTest, SplitsTheStoredEngineTextAtEveryComma) {
    ProgressManager::SetString("x_founded_engines", GetParam().stored);
    // Two commas in a row keep their place in the list: "red,,blue" gives three entries, the
    // middle one blank, and HasEngine must find that one as well.
    EXPECT_EQ(InventoryManager::FoundedEngines(), GetParam().engines);
    for (const std::string& name : GetParam().engines) EXPECT_TRUE(InventoryManager::HasEngine(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(Texts, InventoryEngineTextTest,
                         ::testing::Values(EngineTextCase{"Empty", "", {}}, EngineTextCase{"One", "red", {"red"}},
                                           EngineTextCase{"Two", "a,b", {"a", "b"}},
                                           EngineTextCase{"EmptyEntryKept", "red,,blue", {"red", "", "blue"}}),
                         [](const ::testing::TestParamInfo<EngineTextCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// ---- Engines

TEST_F(InventoryManagerTest, AddsEachEngineOnceAndStoresTheNamesInOrder) {
    ProgressManager::SetString("x_founded_engines", "a,b");
    Listen();
    // "a" is already in the loaded list, so neither the list nor the stored text may change. A
    // second copy would read "a,b,a".
    InventoryManager::AddEngine("a");
    EXPECT_EQ(InventoryManager::FoundedEngines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ProgressManager::GetString("x_founded_engines"), "a,b");
    InventoryManager::AddEngine("c");
    // A new name goes to the end and the list is stored joined by commas, the same form that
    // loading splits.
    EXPECT_EQ(ProgressManager::GetString("x_founded_engines"), "a,b,c");
    EXPECT_TRUE(InventoryManager::HasEngine("c"));
    EXPECT_FALSE(InventoryManager::HasEngine("A")) << "names compare exactly";
    EXPECT_TRUE(raised.empty());
}

// The comma separates names in the stored text, so "blue,green" would come back as two engines
// after a reload. The add is refused with one error, and both the list and the store keep "red"
// alone.
TEST_F(InventoryManagerTest, RefusesAnEngineNameHoldingAComma) {
    InventoryManager::AddEngine("red");
    InventoryManager::AddEngine("blue,green");
    EXPECT_EQ(logs.Errors().size(), 1u) << logs.Dump();
    EXPECT_EQ(InventoryManager::FoundedEngines(), (std::vector<std::string>{"red"}));
    EXPECT_FALSE(InventoryManager::HasEngine("blue"));
    EXPECT_FALSE(InventoryManager::HasEngine("blue,green"));
    EXPECT_EQ(ProgressManager::GetString("x_founded_engines"), "red");
}

// ---- Carried scrap

TEST_F(InventoryManagerTest, TakesWhileASlotIsFreeWithoutCheckingIds) {
    Listen();
    EXPECT_TRUE(InventoryManager::TryTakeItem(ScrapItem("a")));
    // The same id again is accepted and uses up a slot of its own.
    EXPECT_TRUE(InventoryManager::TryTakeItem(ScrapItem("a")));
    // No slot count was stored, so the limit is 2. This take fails because both slots are full,
    // not because of its id.
    EXPECT_FALSE(InventoryManager::TryTakeItem(ScrapItem("b")));
    ASSERT_EQ(InventoryManager::InventoryItems().size(), 2u);
    EXPECT_EQ(InventoryManager::InventoryItems()[1].Id, "a");
    EXPECT_EQ(raised, (std::vector<std::string>{"items", "items"})) << "a refused take raises nothing";
}

TEST_F(InventoryManagerTest, AScrapIsTakenWhenRecycledOrCarried) {
    ProgressManager::SetInt("x_scrap_old", 1);
    ProgressManager::SetInt("x_scrap_odd", 2);  // only 1 marks a recycled scrap
    ASSERT_TRUE(InventoryManager::TryTakeItem(ScrapItem("carried")));
    // A carried item that is not scrap, used below to show that a matching id alone is not enough.
    // It fills the second and last slot.
    ASSERT_TRUE(InventoryManager::TryTakeItem(Item{Kind::Pistol, "pistol"}));
    // Two separate sources can answer yes: a stored 1 under "x_scrap_" plus the id, as for "old",
    // or a carried entry of the scrap kind, as for "carried".
    EXPECT_TRUE(InventoryManager::IsScrapTaken("old"));
    EXPECT_TRUE(InventoryManager::IsScrapTaken("carried"));
    EXPECT_FALSE(InventoryManager::IsScrapTaken("odd"));
    EXPECT_FALSE(InventoryManager::IsScrapTaken("pistol")) << "only scrap entries count";
    EXPECT_FALSE(InventoryManager::IsScrapTaken("lying"));
}

TEST_F(InventoryManagerTest, RecyclingTurnsEveryCarriedScrapIntoFiveSilverForGood) {
    // Three scraps and one other item need four slots; with the default of 2 the third take would
    // already fail.
    ProgressManager::SetInt("x_inventory_slots_count", 4);
    ProgressManager::SetInt("x_silver_count", 2);
    for (const char* id : {"s1", "s2", "s3"}) ASSERT_TRUE(InventoryManager::TryTakeItem(ScrapItem(id)));
    ASSERT_TRUE(InventoryManager::TryTakeItem(Item{Kind::Extend, "kept"}));
    // Subscribed after the four takes, so their item events stay out of the order checked at the
    // end.
    Listen();
    const std::pair<int, int> result = InventoryManager::ConvertScrapToSilver();
    // The pair holds the silver earned first and the number of scraps second: 3 scraps at 5 each
    // give 15. Added to the stored 2, the balance becomes 17.
    EXPECT_EQ(result, std::make_pair(15, 3));
    EXPECT_EQ(InventoryManager::SilverCount(), 17);
    EXPECT_EQ(ProgressManager::GetInt("x_silver_count", -1), 17);
    for (const char* id : {"s1", "s2", "s3"}) {
        // This stored mark keeps a recycled scrap taken after it has left the inventory; without
        // it the id would count as free again.
        EXPECT_EQ(ProgressManager::GetInt(std::string("x_scrap_") + id, 0), 1) << id;
        EXPECT_TRUE(InventoryManager::IsScrapTaken(id)) << id;
    }
    ASSERT_EQ(InventoryManager::InventoryItems().size(), 1u);
    EXPECT_EQ(InventoryManager::InventoryItems()[0].Id, "kept");
    // The order is part of the rule: silver is raised before items, once each and not once per
    // scrap.
    EXPECT_EQ(raised, (std::vector<std::string>{"silver", "items"}));
}

TEST_F(InventoryManagerTest, RecyclingNothingStillRaisesBothEventsAndStoresTheCounts) {
    Listen();
    EXPECT_EQ(InventoryManager::ConvertScrapToSilver(), std::make_pair(0, 0));
    EXPECT_EQ(raised, (std::vector<std::string>{"silver", "items"}));
    // The store was empty at the start and -1 is the fallback, so reading 0 proves that the count
    // was really written.
    EXPECT_EQ(ProgressManager::GetInt("x_silver_count", -1), 0);
    EXPECT_EQ(ProgressManager::GetInt("x_money_count", -1), 0);
    // The slot count is written along with the two balances, although recycling does not change
    // it.
    EXPECT_EQ(ProgressManager::GetInt("x_inventory_slots_count", -1), 2);
}

TEST_F(InventoryManagerTest, DeathDropsTheCarriedScrapOnly) {
    ProgressManager::SetInt("x_silver_count", 9);
    ASSERT_TRUE(InventoryManager::TryTakeItem(ScrapItem("a")));
    InventoryManager::AddEngine("red");
    // The engine in hand gets another name than the found one, so a single value serving both
    // could not pass the checks below.
    InventoryManager::SetEngineInHandsName("blue");
    Listen();
    InventoryManager::OnDead();
    EXPECT_TRUE(InventoryManager::InventoryItems().empty());
    EXPECT_FALSE(InventoryManager::IsScrapTaken("a")) << "a carried scrap was never recycled";
    // Silver and slots stay as they were, so just the item event is raised.
    EXPECT_EQ(raised, (std::vector<std::string>{"items"}));
    EXPECT_EQ(InventoryManager::SilverCount(), 9);
    EXPECT_EQ(InventoryManager::InventorySlotsCount(), 2);
    EXPECT_TRUE(InventoryManager::HasEngine("red"));
    EXPECT_EQ(InventoryManager::EngineInHandsName(), "blue");
}

// ---- Silver

struct SpendCase {
    std::string name;
    int price;
    bool paid;
    int left;
};

class InventorySpendTest : public InventoryManagerTest, public ::testing::WithParamInterface<SpendCase> {};

// From a balance of 10, a price of 4 leaves 6 and a price of 10 leaves 0, while 11 is refused and
// leaves 10. A price of -5 is refused too, since subtracting it would lift the balance to 15.
TEST_P(InventorySpendTest, PaysOnlyWhatTheBalanceCovers) {
    const SpendCase& c = GetParam();
    ProgressManager::SetInt("x_silver_count", 10);
    Listen();
    EXPECT_EQ(InventoryManager::TrySpendSilver(c.price), c.paid);
    EXPECT_EQ(InventoryManager::SilverCount(), c.left);
    EXPECT_EQ(ProgressManager::GetInt("x_silver_count", -1), c.left);
    // A price of 0 counts as paid, so it raises the silver event although the balance stays 10. A
    // refusal raises nothing.
    EXPECT_EQ(raised, c.paid ? std::vector<std::string>{"silver"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Prices, InventorySpendTest,
                         ::testing::Values(SpendCase{"Part", 4, true, 6}, SpendCase{"ExactBalance", 10, true, 0},
                                           SpendCase{"OneMore", 11, false, 10}, SpendCase{"Nothing", 0, true, 10},
                                           SpendCase{"Negative", -5, false, 10}),
                         [](const ::testing::TestParamInfo<SpendCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// ---- Slots

struct SlotOpenCase {
    std::string name;
    int before;
    int after;
};

class InventorySlotOpenTest : public InventoryManagerTest, public ::testing::WithParamInterface<SlotOpenCase> {};

TEST_P(InventorySlotOpenTest, OpensOneMoreSlotUpToFourAndReportsEveryCall) {
    const SlotOpenCase& c = GetParam();
    ProgressManager::SetInt("x_inventory_slots_count", c.before);
    Listen();
    InventoryManager::OpenNewInventorySlot();
    EXPECT_EQ(InventoryManager::InventorySlotsCount(), c.after);
    EXPECT_EQ(ProgressManager::GetInt("x_inventory_slots_count", -1), c.after);
    // The event follows a real change: going from 2 to 3 or from 3 to 4 raises it once, while a
    // call at 4 raises nothing.
    EXPECT_EQ(raised, c.after > c.before ? std::vector<std::string>{"slots"} : std::vector<std::string>{});
    // The metrics event is queued even when the count is already 4 and no slot opens.
    EXPECT_EQ(QueuedOf("OpenNewInventorySlot"), 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, InventorySlotOpenTest,
                         ::testing::Values(SlotOpenCase{"Two", 2, 3}, SlotOpenCase{"Three", 3, 4},
                                           SlotOpenCase{"Four", 4, 4}),
                         [](const ::testing::TestParamInfo<SlotOpenCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

}  // namespace
