/*
 * Exercises an inventory's slots, stacks and item cache by driving a real Inventory over a
 * six-item database and comparing the slot layout with an expected one. A test calls Make first,
 * because the layout and cache helpers read the pointer that Make stores. Listeners are subscribed
 * before the step under test, so the counts cover that step. Parameterised suites keep inputs and
 * expected results in tables, and their bodies hold the shared steps. The set-up flag and the
 * loading flag belong to the classes, not to one inventory, so several tests check or reset them
 * explicitly.
 */
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/UI/Inventory/ItemData.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vorlun::Systems::Inventory;
using Vorlun::Systems::ItemType;
using Vorlun::UI::ItemData;

// The highest value fixes the size of the database. Lamp = 5 gives records 0 to 5, so 6 is the
// first ID that does not exist, and several tests use it that way.
enum : int { Note = 0, Ammo = 1, Pistol = 2, Coin = 3, Tape = 4, Lamp = 5 };
// Differs from the default of -1 that the other records keep, so Lamp alone answers for this
// number and LampSwitcher + 1 matches nothing.
constexpr int LampSwitcher = 3;

// Owns the steps shared by the suites below. The parameterised suites derive from it and add only
// their case type.
class InventoryTest : public testhost::EngineTest {
protected:
    // GameBeingLoaded is static and outlives the test. Without the reset, a test that follows the
    // restoring case would build its inventory as if a save were being loaded.
    void TearDown() override {
        Vorlun::Systems::SaveGameHandler::GameBeingLoaded = false;
        EngineTest::TearDown();
    }

    // A second call spawns another inventory and overwrites the stored pointer, and the older
    // object stays alive. The tune callback runs while the object is inactive, so it can change
    // fields that set-up is going to read.
    Inventory* Make(int slots = 6, int inRow = 3, const std::function<void(Inventory&)>& tune = {}) {
        // Each row gives ID, type, stackable and switcher number, with omitted columns taking the
        // ItemRecord defaults. Note and Tape are therefore plain items that cannot stack.
        inventory = testinv::AddInventory(*Spawn("Inventory"),
                                          testinv::Database({{Note},
                                                             {Ammo, ItemType::Bullets},
                                                             {Pistol, ItemType::Weapon},
                                                             {Coin, ItemType::Normal, true},
                                                             {Tape},
                                                             {Lamp, ItemType::Normal, false, LampSwitcher}}),
                                          slots, inRow, tune);
        return inventory;
    }

    // Item ID and amount per slot, -1 for an empty slot.
    std::vector<std::pair<int, int>> Layout() const {
        std::vector<std::pair<int, int>> out;
        // Slots are visited in index order, so position i of the result is slot i and a test may
        // index the layout directly.
        for (const Inventory::Slot& slot : inventory->Slots)
            out.emplace_back(slot.itemData ? slot.itemData->itemID : -1, slot.itemData ? slot.itemData->itemAmount : 0);
        return out;
    }

    // The cache holds one entry per stack, with the stack's own data when it was made with some.
    void ExpectCacheMirrorsSlots() const {
        // IDs are gathered in two lists and compared as multisets, so two stacks of one item need
        // two cache entries, not one.
        std::vector<int> slotIDs;
        std::vector<int> cacheIDs;
        for (const Inventory::Slot& slot : inventory->Slots)
            if (slot.itemData) slotIDs.push_back(slot.itemData->itemID);
        for (const auto& entry : inventory->ItemsCache) {
            cacheIDs.push_back(entry.item->ID);
            // An entry without data cannot be tied to a particular stack, so it is checked by its
            // ID alone.
            if (!entry.customData) continue;
            // Compares pointers, not contents. One match is enough, because stacks made by a
            // single add share the same data object.
            const bool owned = std::any_of(inventory->Slots.begin(), inventory->Slots.end(), [&](const Inventory::Slot& s) {
                return s.itemData && s.itemData->data == entry.customData;
            });
            EXPECT_TRUE(owned) << "a cache entry's data belongs to no stack (item " << entry.item->ID << ")";
        }
        // Sorting removes the order from the comparison: the slots run by position and the cache
        // by time of adding, and these differ once a freed slot is filled again.
        std::sort(slotIDs.begin(), slotIDs.end());
        std::sort(cacheIDs.begin(), cacheIDs.end());
        EXPECT_EQ(slotIDs, cacheIDs);
    }

    // Null until Make runs, and not owned here. A test that builds two inventories has to keep the
    // first pointer itself.
    Inventory* inventory = nullptr;
};

// ---- Set-up -------------------------------------------------------------------------------------

TEST_F(InventoryTest, SetUpBuildsTheGridAndTheRunTimeItemsThenRaisesTheEventWithTheFlagSet) {
    // The flag is sampled inside the listener because reading it after Make would not show whether
    // it was set before the event or after it.
    bool flagSeenByListener = false;
    int calls = 0;
    Inventory::Subscribe([&] {
        ++calls;
        flagSeenByListener = Inventory::IsInitialized();
    });
    // No inventory is set up yet, so subscribing alone must not call the listener. The late
    // subscriber further down shows the opposite case.
    EXPECT_EQ(calls, 0);
    Make(4, 3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(flagSeenByListener);

    ASSERT_EQ(inventory->Slots.size(), 4u);
    ASSERT_EQ(inventory->SlotsGrid.size(), 4u);
    // Row, column and slot number with three slots in a row: slot 3 is at row 3 / 3 = 1 and column
    // 3 % 3 = 0.
    const std::vector<std::array<int, 3>> expected{{0, 0, 0}, {0, 1, 1}, {0, 2, 2}, {1, 0, 3}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(inventory->SlotsGrid[i].row, expected[i][0]) << i;
        EXPECT_EQ(inventory->SlotsGrid[i].column, expected[i][1]) << i;
        EXPECT_EQ(inventory->SlotsGrid[i].slotID, expected[i][2]) << i;
        EXPECT_EQ(inventory->Slots[i].slotID, static_cast<int>(i));
    }
    ASSERT_EQ(inventory->ListOfItems.size(), 6u);
    for (int id = 0; id < 6; ++id) EXPECT_EQ(inventory->GetItem(id)->ID, id);
    // The first ID past the database yields null rather than reading beyond the list.
    EXPECT_EQ(inventory->GetItem(6), nullptr);

    int late = 0;
    Inventory::Subscribe([&] { ++late; });
    EXPECT_EQ(late, 1) << "a subscriber after set-up is called at once";
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The initialised flag is shared by all inventories, so the older one must not clear it while a
// newer one is in use. Removing the newer one does clear it.
TEST_F(InventoryTest, AnOlderInventoryGoingAwayLeavesTheNewOnesFlag) {
    Inventory* old = Make();
    Step();
    Make();
    ASSERT_TRUE(Inventory::IsInitialized());
    engine::Runtime::Get().Destroy(&old->gameObject());
    // The frame lets the destruction run its course, so the flag is read after the old inventory
    // has gone.
    Step();
    EXPECT_TRUE(Inventory::IsInitialized());
    engine::Runtime::Get().Destroy(&inventory->gameObject());
    Step();
    EXPECT_FALSE(Inventory::IsInitialized());
}

// One invalid configuration and a fragment of the error it must log.
struct BadSetUpCase {
    const char* name;
    // When false, the database pointer is cleared before set-up runs.
    bool database;
    int slotsInRow;
    const char* error;
    // Placed last with a default so that only the case about the slot count has to name it.
    int slots = 4;
};

class InventoryBadSetUpTest : public InventoryTest, public ::testing::WithParamInterface<BadSetUpCase> {};

// A refused set-up leaves no half-built state: no slots, no event and no flag, with exactly one
// logged error.
TEST_P(InventoryBadSetUpTest, IsRefusedWithOneErrorAndStaysUninitialised) {
    const BadSetUpCase& c = GetParam();
    int calls = 0;
    Inventory::Subscribe([&] { ++calls; });
    Make(c.slots, c.slotsInRow, [&](Inventory& inv) {
        // AddInventory has already assigned the database when this callback runs and activates the
        // object only afterwards, so set-up sees the null.
        if (!c.database) inv.inventoryDatabase = nullptr;
    });
    ASSERT_EQ(logs.Errors().size(), 1u) << logs.Dump();
    EXPECT_NE(logs.Errors()[0].find(c.error), std::string::npos) << logs.Dump();
    EXPECT_FALSE(Inventory::IsInitialized());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(inventory->Slots.empty());
    // Asking a refused inventory for space must still work, and with no slots the answer is no.
    EXPECT_FALSE(inventory->CheckInventorySpace());
}

// The slot case asks for one more than SlotLimit, the smallest count that is refused. Zero and a
// negative row length are separate cases because both must be rejected.
INSTANTIATE_TEST_SUITE_P(Config, InventoryBadSetUpTest,
                         ::testing::Values(BadSetUpCase{"NoDatabase", false, 3, "Inventory Database was not set!"},
                                           BadSetUpCase{"NoSlotsInRow", true, 0, "SlotsInRow"},
                                           BadSetUpCase{"NegativeSlotsInRow", true, -2, "SlotsInRow"},
                                           BadSetUpCase{"TooManySlots", true, 3, "SlotAmount", Inventory::SlotLimit + 1}),
                         [](const ::testing::TestParamInfo<BadSetUpCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// Growth continues the existing grid instead of starting a new row, and keeps the SlotAmount
// setting equal to the number of slots.
TEST_F(InventoryTest, ExpandSlotsAddsGriddedSlotsAndIgnoresCountsBelowOne) {
    Make(4, 3);
    inventory->ExpandSlots(0);
    inventory->ExpandSlots(-3);
    EXPECT_EQ(inventory->Slots.size(), 4u);
    EXPECT_EQ(inventory->settings.SlotAmount, 4);
    inventory->ExpandSlots(3);
    ASSERT_EQ(inventory->Slots.size(), 7u);
    EXPECT_EQ(inventory->settings.SlotAmount, 7);
    ASSERT_EQ(inventory->SlotsGrid.size(), 7u);
    // Slots 4 to 6 are new. With three in a row, slot 4 lands at row 1, column 1 and slot 6 opens
    // row 2 at column 0.
    EXPECT_EQ(inventory->SlotsGrid[4].row, 1);
    EXPECT_EQ(inventory->SlotsGrid[4].column, 1);
    EXPECT_EQ(inventory->SlotsGrid[6].row, 2);
    EXPECT_EQ(inventory->SlotsGrid[6].column, 0);
    EXPECT_EQ(inventory->Slots[6].slotID, 6);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();

    // A hostile saved slot count is refused, not allocated.
    inventory->ExpandSlots(Inventory::SlotLimit - 6);
    // The call before this one would give 7 + SlotLimit - 6, one slot too many. This one would
    // overflow an int if the sum were formed before the check.
    inventory->ExpandSlots(std::numeric_limits<int>::max());
    EXPECT_EQ(inventory->Slots.size(), 7u);
    EXPECT_EQ(logs.Errors().size(), 2u) << logs.Dump();
    // Here 7 + SlotLimit - 7 is exactly the limit, which is still accepted, so the bound is
    // inclusive.
    inventory->ExpandSlots(Inventory::SlotLimit - 7);
    EXPECT_EQ(inventory->Slots.size(), static_cast<size_t>(Inventory::SlotLimit));
}

// ---- Adding -------------------------------------------------------------------------------------

struct AddCase {
    // The layout lists the three leading slots of six, and placed is the number of units that
    // AddItem must report.
    const char* name;
    int itemID;
    int amount;
    std::vector<std::pair<int, int>> layout;  // first three slots
    int placed;
};

class InventoryAddTest : public InventoryTest, public ::testing::WithParamInterface<AddCase> {};

// Starts from an empty inventory, so slots fill from the front and the expected layout depends
// only on the item's kind and the amount.
TEST_P(InventoryAddTest, PlacesStacksByTheItemsKind) {
    const AddCase& c = GetParam();
    Make();
    auto data = std::make_shared<ItemData>();
    int events = 0;
    const Inventory::Stack* raised = nullptr;
    inventory->ItemAddedEvent.Subscribe([&](const Inventory::Stack* s) {
        ++events;
        raised = s;
    });
    // Starts at a value AddItem has no reason to report, so a call that left the output untouched
    // would fail the comparison.
    int placed = -1;
    EXPECT_EQ(inventory->AddItem(c.itemID, c.amount, data, false, &placed), "");
    EXPECT_EQ(placed, c.placed);
    const auto layout = Layout();
    EXPECT_EQ((std::vector<std::pair<int, int>>(layout.begin(), layout.begin() + 3)), c.layout);
    EXPECT_EQ(events, 1);
    const Inventory::Stack* last = nullptr;
    // The walk ends on the highest occupied slot, which in a freshly filled inventory is also the
    // stack made last.
    for (const auto& slot : inventory->Slots)
        if (slot.itemData) {
            EXPECT_EQ(slot.itemData->data, data) << "every stack of one add shares its data";
            last = slot.itemData.get();
        }
    EXPECT_EQ(raised, last) << "the event names the last stack made";
    // One cache entry per stack, not per unit: three notes give three entries, three bullets give
    // one.
    ASSERT_EQ(inventory->ItemsCache.size(), static_cast<size_t>(testinv::StackCount(*inventory)));
    for (const auto& entry : inventory->ItemsCache) EXPECT_EQ(entry.customData, data);
    ExpectCacheMirrorsSlots();
}

// A plain item takes one slot per unit, while bullets, weapons and stackable items keep the amount
// together. Amounts below one count as one, so -2 bullets become a stack of 1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, InventoryAddTest,
    ::testing::Values(AddCase{"ThreeNotesTakeThreeSlots", Note, 3, {{Note, 1}, {Note, 1}, {Note, 1}}, 3},
                      AddCase{"ThreeBulletsTakeOneSlot", Ammo, 3, {{Ammo, 3}, {-1, 0}, {-1, 0}}, 3},
                      AddCase{"AWeaponTakesOneSlot", Pistol, 6, {{Pistol, 6}, {-1, 0}, {-1, 0}}, 6},
                      AddCase{"AStackableTakesOneSlot", Coin, 4, {{Coin, 4}, {-1, 0}, {-1, 0}}, 4},
                      AddCase{"ZeroAddsOne", Note, 0, {{Note, 1}, {-1, 0}, {-1, 0}}, 1},
                      AddCase{"MinusTwoAddsOne", Ammo, -2, {{Ammo, 1}, {-1, 0}, {-1, 0}}, 1}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return testhost::CaseName(info.index, info.param.name); });


// A stackable item that is already held needs no free slot, so a full inventory still accepts more
// of it.
TEST_F(InventoryTest, AStackableAlreadyHeldGrowsItsStackEvenWithEverySlotFull) {
    Make(3);
    inventory->AddItem(Coin, 2);
    // Two notes need two slots. With the coins in slot 0, all three slots are taken.
    inventory->AddItem(Note, 2);
    ASSERT_FALSE(inventory->CheckInventorySpace());
    std::vector<const Inventory::Stack*> raised;
    inventory->ItemAddedEvent.Subscribe([&](const Inventory::Stack* s) { raised.push_back(s); });

    int placed = -1;
    // The coins join slot 0, 2 + 5 = 7, and the event passes that existing stack instead of a new
    // one.
    inventory->AddItem(Coin, 5, nullptr, false, &placed);
    EXPECT_EQ(placed, 5);
    EXPECT_EQ(inventory->GetItemAmount(Coin), 7);
    EXPECT_EQ(inventory->ItemsCache.size(), 3u) << "joining a stack makes no cache entry";
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], inventory->Slots[0].itemData.get());

    // Nothing fits: nothing placed, nothing raised.
    EXPECT_EQ(inventory->AddItem(Note, 1, nullptr, false, &placed), "");
    EXPECT_EQ(placed, 0);
    // Four bullets would fit in one stack but there is no slot for it. The output must be written
    // as 0, not left at an earlier value.
    EXPECT_EQ(inventory->AddItem(Ammo, 4, nullptr, false, &placed), "");
    EXPECT_EQ(placed, 0);
    EXPECT_EQ(raised.size(), 1u);
    ExpectCacheMirrorsSlots();
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Five notes meet three slots, so three are placed and two are not. The output parameter is how
// the caller learns of the remainder.
TEST_F(InventoryTest, UnitsBeyondTheFreeSlotsAreReportedAsNotPlaced) {
    Make(3);
    int placed = -1;
    inventory->AddItem(Note, 5, nullptr, false, &placed);
    EXPECT_EQ(placed, 3);
    EXPECT_EQ(testinv::StackCount(*inventory), 3);
}

// With the fourth argument set, AddItem answers through its return value and leaves the event
// silent, yet the item still enters the inventory.
TEST_F(InventoryTest, AutomaticShortcutReturnsTheBindingAndRaisesNoEvent) {
    Make();
    int events = 0;
    inventory->ItemAddedEvent.Subscribe([&](const Inventory::Stack*) { ++events; });
    EXPECT_EQ(inventory->AddItem(Note, 1, nullptr, true), "");  // no shortcut actions are configured
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(inventory->CheckItemInventory(Note));
}

struct BadIdCase {
    const char* name;
    int itemID;
};

class InventoryUnknownItemTest : public InventoryTest, public ::testing::WithParamInterface<BadIdCase> {};

// Both ways of adding log one error each and leave slots and cache as they were. Slot 3 is free,
// so the ID is the only ground for refusing the second call.
TEST_P(InventoryUnknownItemTest, AddsAreRefusedWithAnErrorAndChangeNothing) {
    Make();
    inventory->AddItem(Note, 1);
    int placed = -1;
    EXPECT_EQ(inventory->AddItem(GetParam().itemID, 2, nullptr, false, &placed), "");
    EXPECT_EQ(placed, 0);
    EXPECT_EQ(inventory->AddItemToSlot(3, GetParam().itemID, 2), "");
    EXPECT_EQ(logs.Errors().size(), 2u) << logs.Dump();
    EXPECT_EQ(testinv::StackCount(*inventory), 1);
    EXPECT_EQ(inventory->ItemsCache.size(), 1u);
    // Questions about it simply find nothing.
    EXPECT_FALSE(inventory->CheckItemInventory(GetParam().itemID));
    // An item that is not held reports -1, not 0, so callers can tell it from a stack whose amount
    // is zero.
    EXPECT_EQ(inventory->GetItemAmount(GetParam().itemID), -1);
    inventory->RemoveItemAmount(GetParam().itemID, 3);
    EXPECT_EQ(testinv::StackCount(*inventory), 1);
}

// Covers both sides of the valid range 0 to 5, with 6 as the nearest bad value above it.
INSTANTIATE_TEST_SUITE_P(Ids, InventoryUnknownItemTest,
                         ::testing::Values(BadIdCase{"Negative", -1}, BadIdCase{"PastTheDatabase", 6},
                                           BadIdCase{"Huge", 1 << 30}),
                         [](const ::testing::TestParamInfo<BadIdCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// Unlike AddItem, placing into a named slot does not split a plain item: four notes go into slot 2
// as one stack.
TEST_F(InventoryTest, AddItemToSlotPlacesTheWholeAmountAndRefusesAnOccupiedOrMissingSlot) {
    Make(4);
    EXPECT_EQ(inventory->AddItemToSlot(2, Note, 4), "");
    EXPECT_EQ(Layout()[2], std::make_pair(static_cast<int>(Note), 4));
    inventory->AddItemToSlot(1, Coin, 2);
    inventory->AddItemToSlot(1, Coin, 3);
    EXPECT_EQ(Layout()[1], std::make_pair(static_cast<int>(Coin), 5)) << "same stackable item joins";
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();

    struct Refused {
        int slot;
        int item;
    };
    // In order: another item, the same item that cannot stack, a different item on a stackable
    // one, one past the last slot, and a negative slot.
    for (Refused r : {Refused{2, Tape}, Refused{2, Note}, Refused{1, Note}, Refused{4, Note}, Refused{-1, Note}}) {
        // Cleared for each case so that the count of one belongs to this attempt alone.
        logs.Clear();
        EXPECT_EQ(inventory->AddItemToSlot(r.slot, r.item, 1), "");
        EXPECT_EQ(logs.Errors().size(), 1u) << "slot " << r.slot << " item " << r.item << "\n" << logs.Dump();
    }
    EXPECT_EQ(Layout(), (std::vector<std::pair<int, int>>{{-1, 0}, {Coin, 5}, {Note, 4}, {-1, 0}}));
    ExpectCacheMirrorsSlots();

    // With no slot free even a stack of the same item is left alone.
    inventory->AddItemToSlot(0, Note, 1);
    inventory->AddItemToSlot(3, Note, 1);
    // Slots 0 and 3 were the last free ones. With all four taken, the coins stay at 5 although
    // they would otherwise join.
    inventory->AddItemToSlot(1, Coin, 1);
    EXPECT_EQ(Layout()[1].second, 5);
}

// ---- Removing -----------------------------------------------------------------------------------

struct RemoveCase {
    // The action is a function, so one case can make several calls or select a slot first. The
    // layout covers all six slots.
    const char* name;
    std::function<void(Inventory&)> act;
    std::vector<std::pair<int, int>> layout;
    int removeEvents;
};

class InventoryRemoveTest : public InventoryTest, public ::testing::WithParamInterface<RemoveCase> {};

// Start: Coin 2 (slot 0), Ammo 5 (slot 1), Note (2), Note (3), Ammo 2 (slot 4), slot 5 empty.
TEST_P(InventoryRemoveTest, TakesWhatTheOperationSays) {
    Make();
    inventory->AddItem(Coin, 2);
    inventory->AddItem(Ammo, 5);
    inventory->AddItem(Note, 2);
    // Makes a second stack in slot 4, because bullets keep an amount together but do not join a
    // stack that is already there.
    inventory->AddItem(Ammo, 2);
    int removeEvents = 0;
    // Subscribed after the inventory is filled and before the action, so the count belongs to the
    // removal.
    inventory->ItemRemoveEvent.Subscribe([&](const Vorlun::Systems::Item&) { ++removeEvents; });
    GetParam().act(*inventory);
    EXPECT_EQ(Layout(), GetParam().layout);
    EXPECT_EQ(removeEvents, GetParam().removeEvents);
    ExpectCacheMirrorsSlots();
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

using L = std::vector<std::pair<int, int>>;
// Must match the adds in the test body above. The cases that change nothing compare against it.
const L Start{{Coin, 2}, {Ammo, 5}, {Note, 1}, {Note, 1}, {Ammo, 2}, {-1, 0}};

// Removal by amount starts at the highest slot: taking 3 bullets from stacks of 5 and 2 empties
// slot 4 and leaves 4 in slot 1. Among these cases the remove event fires when RemoveItem takes a
// whole stack, not when units, slots or everything are removed.
INSTANTIATE_TEST_SUITE_P(
    Operations, InventoryRemoveTest,
    ::testing::Values(
        RemoveCase{"AmountLastStackFirst", [](Inventory& i) { i.RemoveItemAmount(Ammo, 3); },
                   L{{Coin, 2}, {Ammo, 4}, {Note, 1}, {Note, 1}, {-1, 0}, {-1, 0}}, 0},
        RemoveCase{"AmountWithinTheLastStack", [](Inventory& i) { i.RemoveItemAmount(Ammo, 1); },
                   L{{Coin, 2}, {Ammo, 5}, {Note, 1}, {Note, 1}, {Ammo, 1}, {-1, 0}}, 0},
        RemoveCase{"AmountExactlyAll", [](Inventory& i) { i.RemoveItemAmount(Ammo, 7); },
                   L{{Coin, 2}, {-1, 0}, {Note, 1}, {Note, 1}, {-1, 0}, {-1, 0}}, 0},
        RemoveCase{"AmountBeyondAll", [](Inventory& i) { i.RemoveItemAmount(Ammo, 50); },
                   L{{Coin, 2}, {-1, 0}, {Note, 1}, {Note, 1}, {-1, 0}, {-1, 0}}, 0},
        RemoveCase{"AmountZeroOrNegative",
                   [](Inventory& i) {
                       i.RemoveItemAmount(Ammo, 0);
                       i.RemoveItemAmount(Ammo, -4);
                   },
                   Start, 0},
        RemoveCase{"OneUnitOfAStackable", [](Inventory& i) { i.RemoveItem(Coin); },
                   L{{Coin, 1}, {Ammo, 5}, {Note, 1}, {Note, 1}, {Ammo, 2}, {-1, 0}}, 0},
        RemoveCase{"TheLastUnitOfAStackable",
                   [](Inventory& i) {
                       // Two single removals empty the stack of two without an event, unlike the
                       // next case, which removes it in one call.
                       i.RemoveItem(Coin);
                       i.RemoveItem(Coin);
                   },
                   L{{-1, 0}, {Ammo, 5}, {Note, 1}, {Note, 1}, {Ammo, 2}, {-1, 0}}, 0},
        RemoveCase{"AllOfAStackable", [](Inventory& i) { i.RemoveItem(Coin, true); },
                   L{{-1, 0}, {Ammo, 5}, {Note, 1}, {Note, 1}, {Ammo, 2}, {-1, 0}}, 1},
        RemoveCase{"AWholeNonStackableStack", [](Inventory& i) { i.RemoveItem(Ammo); },
                   L{{Coin, 2}, {-1, 0}, {Note, 1}, {Note, 1}, {Ammo, 2}, {-1, 0}}, 1},
        RemoveCase{"TheLastNote", [](Inventory& i) { i.RemoveItem(Note, false, true); },
                   L{{Coin, 2}, {Ammo, 5}, {Note, 1}, {-1, 0}, {Ammo, 2}, {-1, 0}}, 1},
        RemoveCase{"NotHeld", [](Inventory& i) { i.RemoveItem(Tape, true); }, Start, 0},
        RemoveCase{"BySlot", [](Inventory& i) { i.RemoveSlotItem(4); },
                   L{{Coin, 2}, {Ammo, 5}, {Note, 1}, {Note, 1}, {-1, 0}, {-1, 0}}, 0},
        RemoveCase{"ByNegativeOrEmptySlot",
                   [](Inventory& i) {
                       // A negative slot and an empty one are both ignored without a logged error,
                       // which the test body checks.
                       i.RemoveSlotItem(-1, true);
                       i.RemoveSlotItem(5, true);
                   },
                   Start, 0},
        RemoveCase{"SelectedOneUnit",
                   [](Inventory& i) {
                       i.selectedSlotID = 0;
                       i.RemoveSelectedItem();
                   },
                   L{{Coin, 1}, {Ammo, 5}, {Note, 1}, {Note, 1}, {Ammo, 2}, {-1, 0}}, 0},
        RemoveCase{"SelectedAmount",
                   [](Inventory& i) {
                       // The selected removals act on selectedSlotID. Here 5 - 2 = 3, and the
                       // negative amount changes nothing.
                       i.selectedSlotID = 1;
                       i.RemoveSelectedItemAmount(2);
                       i.RemoveSelectedItemAmount(-3);
                   },
                   L{{Coin, 2}, {Ammo, 3}, {Note, 1}, {Note, 1}, {Ammo, 2}, {-1, 0}}, 0},
        RemoveCase{"SelectedAmountAll",
                   [](Inventory& i) {
                       i.selectedSlotID = 4;
                       i.RemoveSelectedItemAmount(2);
                   },
                   L{{Coin, 2}, {Ammo, 5}, {Note, 1}, {Note, 1}, {-1, 0}, {-1, 0}}, 0},
        RemoveCase{"Everything", [](Inventory& i) { i.RemoveAllItems(); }, L(6, {-1, 0}), 0}),
    [](const ::testing::TestParamInfo<RemoveCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// No frame is stepped anywhere in this test, so a freed slot has to count as empty immediately and
// not after some later clean-up.
TEST_F(InventoryTest, AFreedSlotIsFreeAtOnceAndTakesTheNextAdd) {
    Make(3);
    inventory->AddItem(Note, 3);
    ASSERT_FALSE(inventory->CheckInventorySpace());
    inventory->RemoveSlotItem(1);
    EXPECT_TRUE(inventory->CheckInventorySpace());
    inventory->AddItem(Ammo, 4);
    EXPECT_EQ(Layout(), (L{{Note, 1}, {Ammo, 4}, {Note, 1}}));
    // Both stacks' units go within one frame.
    inventory->RemoveItemAmount(Note, 2);
    EXPECT_FALSE(inventory->CheckItemInventory(Note));
    ExpectCacheMirrorsSlots();
}

// The three tapes share one ID and differ only in their data, so removing by slot must find the
// cache entry by data. A match on ID alone would drop the red entry.
TEST_F(InventoryTest, RemovingATaggedTapeThroughItsSlotDropsThatTapesOwnEntry) {
    Make();
    auto red = std::make_shared<ItemData>();
    red->Set(Inventory::ITEM_TAG, "red");
    auto blue = std::make_shared<ItemData>();
    blue->Set(Inventory::ITEM_TAG, "blue");
    inventory->AddItem(Tape, 1, red);
    inventory->AddItem(Tape, 1, blue);
    inventory->AddItem(Tape, 1);
    inventory->RemoveSlotItem(1);
    ASSERT_EQ(inventory->ItemsCache.size(), 2u);
    // The survivors keep the order in which they were added.
    EXPECT_EQ(inventory->ItemsCache[0].customData, red);
    EXPECT_EQ(inventory->ItemsCache[1].customData, nullptr);
    inventory->RemoveItem(Tape, false, true);  // the untagged one in slot 2
    ASSERT_EQ(inventory->ItemsCache.size(), 1u);
    EXPECT_EQ(inventory->ItemsCache[0].customData, red);
    ExpectCacheMirrorsSlots();
}

// ---- Questions ----------------------------------------------------------------------------------

TEST_F(InventoryTest, QuestionsScanTheSlotsInOrder) {
    Make();
    // Asked before anything is added, to pin down the answers of an empty inventory.
    EXPECT_EQ(inventory->GetItemAmount(Ammo), -1);
    EXPECT_FALSE(inventory->AnyItemInventroy());
    inventory->AddItemToSlot(3, Ammo, 5);
    inventory->AddItemToSlot(1, Ammo, 2);
    inventory->AddItem(Lamp, 1);
    inventory->AddItem(Coin, 1);
    // The first stack in slot order answers: slot 1 with 2 units, although slot 3 was filled
    // earlier. The stacks are not summed to 7.
    EXPECT_EQ(inventory->GetItemAmount(Ammo), 2);
    EXPECT_EQ(inventory->ItemDataOfItem(Ammo, 3)->itemAmount, 5);
    // The second argument names a slot. Slot 0 holds the lamp, so asking it for bullets gives
    // null.
    EXPECT_EQ(inventory->ItemDataOfItem(Ammo, 0), nullptr);
    EXPECT_TRUE(inventory->AnyItemInventroy());
    EXPECT_TRUE(inventory->CheckSwitcherItemInventory(LampSwitcher));
    EXPECT_FALSE(inventory->CheckSwitcherItemInventory(LampSwitcher + 1));
    EXPECT_TRUE(inventory->CheckItemInventoryStack(Coin));
    EXPECT_FALSE(inventory->CheckItemInventoryStack(Ammo));

    // Writes the amount into both stacks of the item, not just the first one found.
    inventory->SetItemAmount(Ammo, 9);
    EXPECT_EQ(Layout()[1].second, 9);
    EXPECT_EQ(Layout()[3].second, 9);

    EXPECT_NE(inventory->GetItemFromCache(Lamp), nullptr);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
    // A failed cache lookup returns null and logs the ID, while the successful one before it
    // logged nothing.
    EXPECT_EQ(inventory->GetItemFromCache(Tape), nullptr);
    EXPECT_TRUE(logs.Contains("Item with ID (4) does not found!")) << logs.Dump();
    logs.Clear();
    EXPECT_EQ(inventory->GetSlot(6), nullptr);
    EXPECT_EQ(logs.Errors().size(), 1u);
}

// ---- Starting items -----------------------------------------------------------------------------

struct StartCase {
    const char* name;
    bool loading;
};

class InventoryStartTest : public InventoryTest, public ::testing::WithParamInterface<StartCase> {};

// The table decides whether a save is being restored, in which case the starting items must be
// skipped entirely.
TEST_P(InventoryStartTest, ANewGameGetsTheStartingItemsOnceARestoreNone) {
    // Set before the inventory exists, so the flag is in place whenever its start-up reads it.
    Vorlun::Systems::SaveGameHandler::GameBeingLoaded = GetParam().loading;
    Make(6, 3, [](Inventory& inv) {
        using Entry = Inventory::StartingItem;
        // An amount of 0 gives one note. The pairs hold a repeated key and a reserved one to show
        // that the first value and the reserved value win.
        inv.startingItems.startingItems = {
            Entry{Note, 0, false, {{"Value", "7"}, {"CanUse", "false"}, {"Value", "8"}}},
            Entry{Ammo, 12, false, {}},
            Entry{Note, 2, false, {}},  // already held: skipped
            Entry{42, 1, false, {}},    // no such item
        };
    });
    Step();
    if (GetParam().loading) {
        EXPECT_FALSE(inventory->AnyItemInventroy());
        EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
        return;
    }
    // The second Note entry asks for two more, yet the amount stays at 1: an item already held is
    // passed over, not topped up.
    EXPECT_EQ(Layout(), (L{{Note, 1}, {Ammo, 12}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}));
    const auto& data = *inventory->Slots[0].itemData->data;
    EXPECT_TRUE(data.Exist(Inventory::ITEM_STARTING));
    // The first of the two pairs is kept, 7 and not 8, and the text is readable as an int.
    EXPECT_EQ(data.Get<int>("Value"), 7);
    EXPECT_TRUE(data.Get<bool>(Inventory::ITEM_USE)) << "a reserved key is not overwritten";
    EXPECT_EQ(logs.Errors().size(), 3u) << logs.Dump();  // the reserved key, the repeated key, the unknown item
}

INSTANTIATE_TEST_SUITE_P(Game, InventoryStartTest,
                         ::testing::Values(StartCase{"New", false}, StartCase{"Restoring", true}),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

}  // namespace
