/*
 * Checks how items move between the inventory and a storage, which is either a container in the
 * world with its own entry list or the fixed storage, whose list the inventory holds. Opening a
 * storage makes one row per entry in the inventory's row cache; storing and taking back then
 * change entries, rows and carried stacks together, and the tests compare these as pairs of ID and
 * amount. Make has to run first, since entries, containers and rows work with that inventory. The
 * later tests cover starting items, which arrive after a delay, and the saved block, both well
 * formed and malformed.
 */
#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/UI/Inventory/ContainerItem.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/InventoryContainer.h"
#include "Core/Base/UI/Inventory/InventoryFixedContainer.h"
#include "Core/Base/UI/Inventory/ItemData.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/Text.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Vorlun::Systems::ContainerItemData;
using Vorlun::Systems::Inventory;
using Vorlun::Systems::InventoryContainer;
using Vorlun::Systems::InventoryFixedContainer;
using Vorlun::Systems::ItemType;
using Vorlun::UI::ContainerItem;
using Vorlun::UI::ItemData;
using Json = nlohmann::ordered_json;

// Make looks items up in the database by these numbers, so its rows have to stay in this order.
enum : int { Note = 0, Ammo = 1, Pistol = 2, Coin = 3, Tape = 4, Lamp = 5, Photo = 6, Oil = 7 };
// The value ItemSwitcher::currentItem has while the Lamp is in the hands; OilSwitcher is the same
// for the Oil.
constexpr int LampSwitcher = 3;
constexpr int OilSwitcher = 4;

using Rows = std::vector<std::pair<int, int>>;  // item ID and amount, in order

class InventoryContainerTest : public testhost::EngineTest {
protected:
    // Builds a database with one item for each trait the tests need: Ammo and Pistol for their
    // types, Coin and Oil as stackable items, Lamp and Oil with a switcher ID. Replaces the
    // inventory member, which the other helpers use.
    Inventory* Make(int slots = 6, bool oneByOne = false) {
        auto database = testinv::Database({{Note},
                                           {Ammo, ItemType::Bullets},
                                           {Pistol, ItemType::Weapon},
                                           {Coin, ItemType::Normal, true},
                                           {Tape},
                                           {Lamp, ItemType::Normal, false, LampSwitcher},
                                           {Photo},
                                           {Oil, ItemType::Normal, true, OilSwitcher}});
        // Photo alone gets this toggle, which makes a row show the "Value" of its custom data
        // behind the title.
        database->ItemDatabase[Photo].itemToggles->bagDescription = true;
        inventory = testinv::AddInventory(*Spawn("Inventory"), database, slots, 3,
                                          [&](Inventory& inv) { inv.settings.TakeBackOneByOne = oneByOne; });
        // No game manager opens or closes the panel here: the screen's closing reset counts as done,
        // so it leaves the rows alone.
        inventory->inventoryOpened = true;
        return inventory;
    }

    // Sets space and starting items while the object is off, so that they are in place when the
    // container starts. The starting items become entries only about a second later; until then,
    // and without any, the list is empty and a test can fill it by hand.
    InventoryContainer* MakeContainer(int space = 10, std::vector<InventoryContainer::StartingItem> starting = {}) {
        engine::GameObject* object = Spawn("Crate");
        object->SetActive(false);
        auto* container = object->AddComponent<InventoryContainer>();
        container->containerSpace = space;
        container->startingItems = std::move(starting);
        object->SetActive(true);
        return container;
    }

    // Takes the item from the inventory, so Make must have run. Without data the entry's custom
    // data is null, which is saved as a null "item_custom".
    ContainerItemData Entry(int id, int amount, std::shared_ptr<ItemData> data = nullptr) const {
        return ContainerItemData(inventory->GetItem(id), amount, std::move(data));
    }

    // Picks the first slot with the item and sets the selection directly, without the UI. FAIL
    // needs a void function and leaves only this one, so the calling test goes on after a miss.
    void Select(int itemID) {
        for (const Inventory::Slot& slot : inventory->Slots)
            if (slot.itemData && slot.itemData->itemID == itemID) {
                inventory->selectedSlotID = slot.slotID;
                return;
            }
        FAIL() << "item " << itemID << " is not carried";
    }

    // Turns the rows into a value that can be compared as a whole. A destroyed row counts as {-1,
    // 0} and isn't skipped, so a dead reference left in the cache makes the comparison fail.
    Rows RowsShown() const {
        Rows out;
        for (const auto& ref : inventory->ContainterItemsCache) {
            const ContainerItem* row = ref.Get();
            out.emplace_back(row && row->item ? row->item->ID : -1, row ? row->amount : 0);
        }
        return out;
    }

    // Uses the same form as RowsShown, so entries and rows can be compared with each other; an
    // entry without an item gets the ID -1.
    static Rows EntriesOf(const std::vector<ContainerItemData>& entries) {
        Rows out;
        for (const ContainerItemData& e : entries) out.emplace_back(e.StoredItem ? e.StoredItem->ID : -1, e.Amount);
        return out;
    }

    // The stored entries, whichever storage is open.
    Rows Stored(const InventoryContainer* container) const {
        // A null container stands for the fixed storage, which matches what the take tests get
        // from Open.
        return EntriesOf(container ? container->containerItems : inventory->FixedContainerData);
    }

    // Null for an index past the end as well as for a row that has been destroyed.
    ContainerItem* Row(size_t index) const {
        return index < inventory->ContainterItemsCache.size() ? inventory->ContainterItemsCache[index].Get() : nullptr;
    }

    // Gives the row a title and a count text to draw into.
    static std::pair<engine::Text*, engine::Text*> Label(ContainerItem& row) {
        // The texts are added after the row was made and are filled in the next Step, so a caller
        // has to step before reading them.
        auto* title = engine::Runtime::Get().CreateObject("Title", &row.gameObject())->AddComponent<engine::Text>();
        auto* count = engine::Runtime::Get().CreateObject("Count", &row.gameObject())->AddComponent<engine::Text>();
        row.ItemTitle = title;
        row.ItemCount = count;
        return {title, count};
    }

    // Null until Make has run.
    Inventory* inventory = nullptr;
};

// ---- Opening --------------------------------------------------------------------------------------

TEST_F(InventoryContainerTest, UsingAContainerShowsOneNamedRowPerEntryAndOpensTheStorage) {
    Make();
    engine::GameObject* content = Spawn("Content");
    inventory->panels.ContainterContent = content;
    auto* title = Spawn("Name")->AddComponent<engine::Text>();
    inventory->content.ContainerNameText = title;
    InventoryContainer* crate = MakeContainer();
    crate->containerItems = {Entry(Note, 1), Entry(Coin, 4)};
    // The two spaces are there for the object's name, which drops both: "CoItem_OldCoin".
    inventory->GetItem(Coin)->Title = "Old  Coin";

    // Sent by name and not called directly, so this also checks that the message reaches the
    // method.
    crate->gameObject().SendMessage("UseObject");

    EXPECT_EQ(RowsShown(), (Rows{{Note, 1}, {Coin, 4}}));
    ASSERT_NE(Row(1), nullptr);
    EXPECT_EQ(Row(0)->gameObject().name(), "CoItem_Item0");
    EXPECT_EQ(Row(1)->gameObject().name(), "CoItem_OldCoin");
    EXPECT_EQ(Row(1)->gameObject().parent(), content);
    EXPECT_EQ(title->text(), "CONTAINER");
    EXPECT_TRUE(crate->isOpened);
    EXPECT_TRUE(inventory->isStoring);
    EXPECT_FALSE(inventory->isContainerFixed);
    EXPECT_EQ(inventory->currentContainer.Get(), crate);

    // The fixed storage's object opens the inventory's own list under its name, in upper case.
    inventory->ContainterItemsCache.clear();
    inventory->FixedContainerData = {Entry(Tape, 1)};
    auto* locker = Spawn("Locker")->AddComponent<InventoryFixedContainer>();
    locker->ContainerName = "Safe box";
    locker->gameObject().SendMessage("UseObject");
    EXPECT_EQ(RowsShown(), (Rows{{Tape, 1}}));
    EXPECT_EQ(title->text(), "SAFE BOX");
    EXPECT_TRUE(inventory->isContainerFixed);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// ---- Storing ------------------------------------------------------------------------------------

TEST_F(InventoryContainerTest, AFullContainerRefusesANewEntryButMergesMoreOfAHeldStackableItem) {
    Make();
    InventoryContainer* crate = MakeContainer(2);
    // Both places are taken. Tape would need a third entry and is refused, while the 3 Coins join
    // the entry of 2 to make 5 and need no new place.
    crate->containerItems = {Entry(Coin, 2), Entry(Note, 1)};
    crate->UseObject();
    inventory->AddItem(Tape, 1);
    inventory->AddItem(Coin, 3);

    Select(Tape);
    inventory->StoreSelectedItem();
    EXPECT_EQ(Stored(crate), (Rows{{Coin, 2}, {Note, 1}}));
    EXPECT_TRUE(inventory->CheckItemInventory(Tape)) << "the refused item stays carried";
    EXPECT_EQ(inventory->selectedSlotID, -1) << "the screen is reset";

    Select(Coin);
    inventory->StoreSelectedItem();
    EXPECT_EQ(Stored(crate), (Rows{{Coin, 5}, {Note, 1}}));
    EXPECT_EQ(RowsShown(), Stored(crate));
    EXPECT_FALSE(inventory->CheckItemInventory(Coin));
}

TEST_F(InventoryContainerTest, StoringIntoTheFixedStorageAppendsOrAddsToOneEntryOfAStackableItem) {
    Make();
    // Two entries of one stackable item, as a restored save may hold.
    inventory->FixedContainerData = {Entry(Coin, 2), Entry(Note, 1), Entry(Coin, 7)};
    inventory->ShowFixedInventoryContainer("Bag");
    inventory->AddItem(Coin, 3);
    inventory->AddItem(Note, 1);

    // Only the first of the two Coin entries grows, 2 + 3 = 5, and the 7 stays as it is. Note
    // isn't stackable, so storing it appends a second Note entry although one exists.
    Select(Coin);
    inventory->StoreSelectedItem();
    EXPECT_EQ(Stored(nullptr), (Rows{{Coin, 5}, {Note, 1}, {Coin, 7}}));
    Select(Note);
    inventory->StoreSelectedItem();
    EXPECT_EQ(Stored(nullptr), (Rows{{Coin, 5}, {Note, 1}, {Coin, 7}, {Note, 1}}));
    EXPECT_EQ(RowsShown(), Stored(nullptr));
    // Nothing is left behind in the inventory by the two stores.
    EXPECT_EQ(testinv::StackCount(*inventory), 0);
}

// Describes which item is stored, what the hands hold meanwhile, and whether the container already
// has an entry it could merge with.
struct HeldCase {
    const char* name;
    int itemID;
    // What the hands hold during the store; it may belong to another item than itemID.
    int switcherID;
    bool containerHoldsIt;
    // True if the hands are expected to be empty afterwards, a currentItem of -1.
    bool putAway;
};

class InventoryContainerHeldTest : public InventoryContainerTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(InventoryContainerHeldTest, StoringTheItemInTheHandsPutsItAwayUnlessItMergesIntoAnEntry) {
    const HeldCase& c = GetParam();
    Make();
    auto* switcher = Spawn("Switcher")->AddComponent<Vorlun::Player::ItemSwitcher>();
    inventory->itemSwitcher = switcher;
    InventoryContainer* crate = MakeContainer();
    if (c.containerHoldsIt) crate->containerItems = {Entry(c.itemID, 1)};
    crate->UseObject();
    inventory->AddItem(c.itemID, 1);
    // Set directly in place of equipping the item.
    switcher->currentItem = c.switcherID;

    Select(c.itemID);
    inventory->StoreSelectedItem();
    // Gives the switcher two steps before its state is read.
    Step(2);
    EXPECT_FALSE(inventory->CheckItemInventory(c.itemID));
    EXPECT_EQ(switcher->currentItem, c.putAway ? -1 : c.switcherID);
}

// The Lamp makes a new entry, so the hands go from 3 to -1. The Oil merges into the entry that is
// there, and the hands keep 4. Storing the Note while the Lamp is held leaves the hands at 3,
// since the stored item isn't the one in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryContainerHeldTest,
    ::testing::Values(HeldCase{"held item into a new entry", Lamp, LampSwitcher, false, true},
                      HeldCase{"held stackable merged into its entry", Oil, OilSwitcher, true, false},
                      HeldCase{"another item in the hands", Note, LampSwitcher, false, false}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Taking back --------------------------------------------------------------------------------

enum class Storage { World, Fixed };

// Selects the storage a take test runs against; the expected results are in the test bodies, as
// they are nearly the same for both.
struct TakeCase {
    const char* name;
    Storage storage;
};

// Runs every taking-back test against both storages. Open gives null for the fixed one, and Stored
// reads null as the fixed list, so most checks needn't ask which storage is open.
class InventoryContainerTakeTest : public InventoryContainerTest, public ::testing::WithParamInterface<TakeCase> {
protected:
    // Opens the storage of the case holding `entries`; the world container, or none for the fixed one.
    InventoryContainer* Open(std::vector<ContainerItemData> entries) {
        if (GetParam().storage == Storage::Fixed) {
            // The entries have to be in place before the storage is shown, because showing it
            // makes the rows.
            inventory->FixedContainerData = std::move(entries);
            inventory->ShowFixedInventoryContainer("Bag");
            return nullptr;
        }
        InventoryContainer* crate = MakeContainer();
        crate->containerItems = std::move(entries);
        crate->UseObject();
        return crate;
    }
};

TEST_P(InventoryContainerTakeTest, OneByOneGivesAUnitPerTapAndCountsDownWhileWeaponsAndBulletsGoWhole) {
    Make(6, true);
    InventoryContainer* crate = Open({Entry(Coin, 5), Entry(Pistol, 12), Entry(Ammo, 9)});
    // Held as a Ref because the row is destroyed with its last unit, which the end of the test
    // checks.
    engine::Ref<ContainerItem> coins = Row(0);
    ASSERT_NE(coins.Get(), nullptr);
    engine::Text* count = Label(*coins.Get()).second;
    Step();
    EXPECT_EQ(count->text(), "x5");

    // Four taps bring the 5 Coins down to 4, 3, 2 and 1. A single unit shows no count, so the
    // texts run "x4", "x3", "x2" and then "".
    for (int left = 4; left >= 1; --left) {
        // Set again before each tap, because a successful tap clears it, as the last check in the
        // loop shows.
        inventory->isNavContainer = true;
        inventory->TakeBackToInventory(coins.Get());
        Step();
        EXPECT_EQ(count->text(), left > 1 ? "x" + std::to_string(left) : "") << left;
        EXPECT_EQ(testinv::Carried(*inventory, Coin), 5 - left);
        // The cast gives the pair the int type that the elements of Rows have.
        EXPECT_EQ(Stored(crate).front(), std::make_pair(static_cast<int>(Coin), left));
        EXPECT_FALSE(inventory->isNavContainer);
    }
    // The fifth tap takes the last unit; the entry and its row leave the lists and don't stay at
    // 0.
    inventory->TakeBackToInventory(coins.Get());
    EXPECT_EQ(testinv::Carried(*inventory, Coin), 5);
    EXPECT_EQ(Stored(crate), (Rows{{Pistol, 12}, {Ammo, 9}}));
    EXPECT_EQ(RowsShown(), Stored(crate));

    // Row 0 both times: once the Pistol's row is gone, the Ammo's row moves up. Each goes whole in
    // one tap, 12 and 9 units, although one by one is on.
    inventory->TakeBackToInventory(Row(0));
    inventory->TakeBackToInventory(Row(0));
    EXPECT_EQ(testinv::Carried(*inventory, Pistol), 12);
    EXPECT_EQ(testinv::Carried(*inventory, Ammo), 9);
    EXPECT_TRUE(Stored(crate).empty());
    EXPECT_TRUE(RowsShown().empty());
    // The row left the cache at once, but its object is only gone after a step.
    Step();
    EXPECT_EQ(coins.Get(), nullptr) << "the emptied row is destroyed";
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_P(InventoryContainerTakeTest, WithoutOneByOneARowGoesWholeAndOnlyItsOwnEntryLeaves) {
    Make(6, false);
    // Two entries of one item, so a removal that went by item ID and not by row would touch the 2
    // Coins as well.
    InventoryContainer* crate = Open({Entry(Coin, 5), Entry(Note, 1), Entry(Coin, 2)});
    inventory->TakeBackToInventory(Row(0));
    EXPECT_EQ(testinv::Carried(*inventory, Coin), 5);
    EXPECT_EQ(Stored(crate), (Rows{{Note, 1}, {Coin, 2}})) << "the other entry of the item keeps its units";
    EXPECT_EQ(RowsShown(), Stored(crate));
}

TEST_P(InventoryContainerTakeTest, AFullInventoryTakesNothingBackEvenOfAStackableItemItHolds) {
    Make(2, false);
    // Fills both slots. The 5 Coins could join the carried stack without a new slot, yet the full
    // inventory refuses them.
    inventory->AddItem(Coin, 1);
    inventory->AddItem(Note, 1);
    InventoryContainer* crate = Open({Entry(Coin, 5)});
    inventory->isNavContainer = true;
    inventory->TakeBackToInventory(Row(0));
    EXPECT_EQ(testinv::Carried(*inventory, Coin), 1);
    EXPECT_EQ(Stored(crate), (Rows{{Coin, 5}}));
    EXPECT_EQ(RowsShown(), Stored(crate));
    // The fixed storage's refusal keeps the gamepad in the rows; the world container's does not.
    EXPECT_EQ(inventory->isNavContainer, GetParam().storage == Storage::Fixed);
}

TEST_P(InventoryContainerTakeTest, UnitsFindingNoSlotStayStored) {
    // Three slots with two in use. Note isn't stackable, so each unit needs a slot of its own: one
    // fits, and 3 - 1 = 2 stay stored.
    Make(3, false);
    inventory->AddItem(Coin, 1);
    inventory->AddItem(Tape, 1);
    InventoryContainer* crate = Open({Entry(Note, 3)});
    ContainerItem* row = Row(0);
    inventory->TakeBackToInventory(row);
    EXPECT_EQ(testinv::Carried(*inventory, Note), 1);
    EXPECT_EQ(Stored(crate), (Rows{{Note, 2}}));
    EXPECT_EQ(RowsShown(), Stored(crate));
    // A pending destruction would take effect here, so the row is looked at only afterwards.
    Step();
    EXPECT_NE(Row(0), nullptr) << "the row stays for the units left";
}

TEST_P(InventoryContainerTakeTest, AUnitTakenOneByOneGetsItsOwnCopyOfTheData) {
    Make(6, true);
    auto data = std::make_shared<ItemData>(std::vector<std::pair<std::string, ItemData::Value>>{{"Value", 40}});
    InventoryContainer* crate = Open({Entry(Coin, 3, data)});
    inventory->TakeBackToInventory(Row(0));
    Inventory::Stack* stack = inventory->ItemDataOfItem(Coin, -1);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->data->Get<int>("Value"), 40);
    // Changes the carried unit alone. If the stack and the entry shared one ItemData, the entry
    // would read 10 below and not 40.
    stack->data->Set("Value", 10);
    const auto& entries = crate ? crate->containerItems : inventory->FixedContainerData;
    EXPECT_EQ(entries.front().ItemCustomData->Get<int>("Value"), 40);
}

// Both storages go through the same tests, so a change to taking back in one of them has to be
// matched in the other.
INSTANTIATE_TEST_SUITE_P(
    Storages, InventoryContainerTakeTest,
    ::testing::Values(TakeCase{"world container", Storage::World}, TakeCase{"fixed storage", Storage::Fixed}),
    [](const ::testing::TestParamInfo<TakeCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(InventoryContainerTest, ATapOnARowTakesItBackAndSelectingARowDeselectsTheOthers) {
    Make();
    InventoryContainer* crate = MakeContainer();
    crate->containerItems = {Entry(Note, 1), Entry(Tape, 1)};
    crate->UseObject();
    Step();
    // Selecting the second row has to clear the first, so that the container reports one selected
    // row.
    Row(0)->Select();
    Row(1)->Select();
    EXPECT_FALSE(Row(0)->IsSelected());
    EXPECT_EQ(crate->GetSelectedItem(), Row(1));

    engine::PointerEventData click;
    // The tapped row is the selected one, so the selection has to end with it and not go on naming
    // a row that was taken back.
    Row(1)->OnPointerClick(click);
    EXPECT_TRUE(inventory->CheckItemInventory(Tape));
    EXPECT_EQ(Stored(crate), (Rows{{Note, 1}}));
    EXPECT_EQ(crate->GetSelectedItem(), nullptr);
}

// ---- Row texts ----------------------------------------------------------------------------------

struct TextCase {
    const char* name;
    int itemID;
    int amount;
    int value;  // the custom data's "Value", or -1 for an entry without data
    const char* title;
    // The expected count text; an empty one means that no count is shown.
    const char* count;
};

class InventoryContainerRowTextTest : public InventoryContainerTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(InventoryContainerRowTextTest, DrawsTheTitleAndTheCountOfItsEntry) {
    const TextCase& c = GetParam();
    Make();
    std::shared_ptr<ItemData> data;
    // A value of -1 leaves the pointer null, which covers an entry with no custom data at all.
    if (c.value >= 0)
        data = std::make_shared<ItemData>(std::vector<std::pair<std::string, ItemData::Value>>{{"Value", c.value}});
    inventory->FixedContainerData = {Entry(c.itemID, c.amount, data)};
    inventory->ShowFixedInventoryContainer("");
    ASSERT_NE(Row(0), nullptr);
    auto [title, count] = Label(*Row(0));
    Step();
    EXPECT_EQ(title->text(), c.title);
    EXPECT_EQ(count->text(), c.count);
}

// Titles here follow the ID, so the Pistol, ID 2, is "Item 2". A weapon's amount stands without
// the x: "12" against the Note's "x3". The value 75 shows as "Item 6 (75)" for the Photo, but not
// for the Note, which lacks the bag description toggle.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryContainerRowTextTest,
    ::testing::Values(TextCase{"weapon shows its amount alone", Pistol, 12, -1, "Item 2", "12"},
                      TextCase{"other item shows x and the amount", Note, 3, -1, "Item 0", "x3"},
                      TextCase{"a single unit shows no count", Note, 1, -1, "Item 0", ""},
                      TextCase{"bag description with a value", Photo, 1, 75, "Item 6 (75)", ""},
                      TextCase{"bag description without data", Photo, 1, -1, "Item 6", ""},
                      TextCase{"value without bag description", Note, 1, 75, "Item 0", ""}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Starting items -----------------------------------------------------------------------------

struct RandomCase {
    const char* name;
    // How many of the five starting items the container is asked to pick.
    int randomCount;
    size_t expected;
};

class InventoryContainerRandomTest : public InventoryContainerTest, public ::testing::WithParamInterface<RandomCase> {};

TEST_P(InventoryContainerRandomTest, PutsInThatManyDifferentStartingItemsAfterOneSecond) {
    Make();
    // Five different IDs, so the number of distinct IDs found later shows whether an item was
    // picked twice.
    InventoryContainer* crate = MakeContainer(10, {{Note, 1}, {Ammo, 4}, {Pistol, 1}, {Coin, 2}, {Tape, 1}});
    // Setting this after the container has started is still in time, as the starting items are
    // picked only when the delay is over.
    crate->randomItems = true;
    crate->randomCount = GetParam().randomCount;
    // Half a second is before the delay ends; the next step brings the total to 1.2 seconds, just
    // past it.
    StepSeconds(0.5);
    EXPECT_TRUE(crate->containerItems.empty());
    StepSeconds(0.7);
    // The pick is random, so only the number of entries and their being different can be checked,
    // not which ones they are.
    std::set<int> ids;
    for (const ContainerItemData& e : crate->containerItems) {
        ids.insert(e.StoredItem->ID);
        EXPECT_EQ(e.ItemCustomData, nullptr);
    }
    EXPECT_EQ(crate->containerItems.size(), GetParam().expected);
    EXPECT_EQ(ids.size(), GetParam().expected) << "no starting item is picked twice";
}

// Six different items can't be picked from five, and the result is then no entry at all, not the
// five there are.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryContainerRandomTest,
    ::testing::Values(RandomCase{"3 of 5", 3, 3}, RandomCase{"all 5 of 5", 5, 5}, RandomCase{"6 of 5 gives none", 6, 0}),
    [](const ::testing::TestParamInfo<RandomCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Saving and restoring -----------------------------------------------------------------------

TEST_F(InventoryContainerTest, RepeatedItemIDsSaveAsAListAndReadBackWithoutLoss) {
    Make();
    InventoryContainer* crate = MakeContainer();
    // Gives one of the two Notes data of its own, so that merging them or swapping their data
    // would show.
    auto torn = std::make_shared<ItemData>(std::vector<std::pair<std::string, ItemData::Value>>{{"Value", 3}});
    crate->containerItems = {Entry(Note, 1), Entry(Coin, 5), Entry(Note, 1, torn)};

    const std::optional<Json> block = crate->OnSave();
    ASSERT_TRUE(block.has_value());
    // The block is keyed by item ID. Note occurs twice, so "0" holds a list; Coin occurs once, so
    // "3" holds the record itself. CanUse and CanCombine are expected beside the Value, although
    // only the Value was set above.
    const Json expected = Json::parse(R"({
        "0": [{"item_amount": 1, "item_custom": null},
              {"item_amount": 1, "item_custom": {"data": {"CanUse": true, "CanCombine": true, "Value": 3}}}],
        "3": {"item_amount": 5, "item_custom": null}})");
    EXPECT_EQ(*block, expected) << block->dump();

    InventoryContainer* other = MakeContainer();
    // Dumped to text and parsed again, so the container reads what a written save would hold.
    other->OnLoad(Json::parse(block->dump()));
    // Grouping by ID changes the order: Note, Coin, Note comes back as Note, Note, Coin. Entries
    // of one item keep their order, so index 1 is the Note with data.
    EXPECT_EQ(EntriesOf(other->containerItems), (Rows{{Note, 1}, {Note, 1}, {Coin, 5}}));
    EXPECT_EQ(other->containerItems[0].ItemCustomData, nullptr);
    ASSERT_NE(other->containerItems[1].ItemCustomData, nullptr);
    EXPECT_EQ(other->containerItems[1].ItemCustomData->Get<int>("Value"), 3);

    // The fixed storage uses the same form, and the same reader reads it back.
    inventory->FixedContainerData = crate->containerItems;
    EXPECT_EQ(inventory->GetFixedContainerData(), expected);
    // The reader reports problems through this string, which stays empty when the whole block
    // could be read.
    std::string error;
    EXPECT_EQ(EntriesOf(InventoryContainer::ReadContainerBlock(*inventory, inventory->GetFixedContainerData(), error)),
              EntriesOf(other->containerItems));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(InventoryContainerTest, AContainerThatNeverHeldAnythingSavesNoBlock) {
    Make();
    InventoryContainer* crate = MakeContainer();
    // Waits past the delay for starting items, so the list is empty because there are none and not
    // because they are still to come.
    StepSeconds(1.5);
    // No block at all, whereas a container that was emptied saves an empty object; loading depends
    // on this difference.
    EXPECT_FALSE(crate->OnSave().has_value());
}

struct RestoreCase {
    const char* name;
    double restoreAt;     // seconds after the container started
    bool emptiedBySave;   // the saved container had been emptied by the player
};

class InventoryContainerRestoreTest : public InventoryContainerTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(InventoryContainerRestoreTest, ARestoredContainerHoldsExactlyTheSavedEntries) {
    const RestoreCase& c = GetParam();
    Make();
    const std::vector<InventoryContainer::StartingItem> starting{{Note, 1}, {Coin, 3}};

    InventoryContainer* saved = MakeContainer(10, starting);
    StepSeconds(1.5);
    ASSERT_EQ(Stored(saved), (Rows{{Note, 1}, {Coin, 3}}));
    // Takes the Note out, so the saved list {Coin, 3} differs from the starting items and can't be
    // confused with them.
    saved->containerItems.erase(saved->containerItems.begin());
    if (c.emptiedBySave) saved->containerItems.clear();
    const std::optional<Json> block = saved->OnSave();
    ASSERT_TRUE(block.has_value()) << "an emptied container still saves its block";
    const Rows expected = Stored(saved);

    // Has the same starting items as the saved one; if they came in on top of the loaded entries,
    // the Note would be back.
    InventoryContainer* restored = MakeContainer(10, starting);
    StepSeconds(c.restoreAt);
    restored->OnLoad(Json::parse(block->dump()));
    // Even a load at 0.2 seconds is now well past the delay, so starting items that still arrived
    // would show in the comparison.
    StepSeconds(2);
    EXPECT_EQ(Stored(restored), expected);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Loads both before and after the starting items arrive, each with a partly filled and with an
// emptied save. The load has to cancel them in the first case and replace them in the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryContainerRestoreTest,
    ::testing::Values(RestoreCase{"before the starting items", 0.2, false},
                      RestoreCase{"after the starting items", 1.5, false},
                      RestoreCase{"emptied before the starting items", 0.2, true},
                      RestoreCase{"emptied after the starting items", 1.5, true}),
    [](const ::testing::TestParamInfo<RestoreCase>& info) { return testhost::CaseName(info.index, info.param.name); });

struct BadBlockCase {
    const char* name;
    const char* block;
    Rows kept;  // the container's entries after the load
    // A piece of the logged message that names the cause, so that an error for some other reason
    // doesn't pass.
    const char* errorPart;
};

class InventoryContainerBadBlockTest : public InventoryContainerTest,
                                       public ::testing::WithParamInterface<BadBlockCase> {};

TEST_P(InventoryContainerBadBlockTest, IsLoggedOnceAndLosesNothingElse) {
    const BadBlockCase& c = GetParam();
    Make();
    InventoryContainer* crate = MakeContainer();
    // An entry from before the load tells a refused block, which leaves the 2 Tapes, from one that
    // was read and replaced them.
    crate->containerItems = {Entry(Tape, 2)};
    crate->OnLoad(Json::parse(c.block));
    EXPECT_EQ(Stored(crate), c.kept);
    ASSERT_EQ(logs.Errors().size(), 1u) << logs.Dump();
    EXPECT_NE(logs.Dump().find(c.errorPart), std::string::npos) << logs.Dump();
}

// A block that isn't an object is refused as a whole, so the Tape stays. Within an object only the
// bad record is lost: ID 99 is dropped and the 2 Coins are read, and of the two records in the
// list the one with a text amount goes while the other gives one Note. Bad custom data costs only
// the data, and the item itself is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryContainerBadBlockTest,
    ::testing::Values(
        BadBlockCase{"a list block", R"([1, 2])", {{Tape, 2}}, "not an object"},
        BadBlockCase{"a number block", R"(7)", {{Tape, 2}}, "not an object"},
        BadBlockCase{"an unknown item ID", R"({"99": {"item_amount": 1}, "3": {"item_amount": 2}})", {{Coin, 2}},
                     "no item with ID 99"},
        BadBlockCase{"a key that is no number", R"({"coin": {"item_amount": 1}, "0": {"item_amount": 1}})",
                     {{Note, 1}}, "not an item ID"},
        BadBlockCase{"a negative amount", R"({"0": {"item_amount": -3}, "3": {"item_amount": 2}})", {{Coin, 2}},
                     "item_amount"},
        BadBlockCase{"an amount as text", R"({"0": [{"item_amount": "1"}, {"item_amount": 1}]})", {{Note, 1}},
                     "item_amount"},
        BadBlockCase{"a record that is no object", R"({"0": 5, "3": {"item_amount": 1}})", {{Coin, 1}},
                     "must be an object"},
        BadBlockCase{"custom data of the wrong kind", R"({"0": {"item_amount": 1, "item_custom": 4}})", {{Note, 1}},
                     "item data"}),
    [](const ::testing::TestParamInfo<BadBlockCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(InventoryContainerTest, AnEmptyBlockRestoresAnEmptyContainerAndNullRestoresNothing) {
    Make();
    InventoryContainer* kept = MakeContainer(10, {{Note, 1}});
    // A null block counts as no saved state, so the starting item still arrives.
    kept->OnLoad(Json());
    InventoryContainer* emptied = MakeContainer(10, {{Note, 1}});
    // An empty object is a saved state without entries, so the starting item must not come in
    // later.
    emptied->OnLoad(Json::object());
    StepSeconds(1.5);
    EXPECT_EQ(Stored(kept), (Rows{{Note, 1}}));
    EXPECT_TRUE(Stored(emptied).empty());
    // The fallback is null, which isn't equal to an empty object, so saving no block would fail
    // here too.
    EXPECT_EQ(emptied->OnSave().value_or(Json()), Json::object()) << "and stays emptied through the next save";
}

TEST_F(InventoryContainerTest, ALookUpOfAnIDWithoutARowIsLogged) {
    Make();
    inventory->FixedContainerData = {Entry(Note, 1)};
    inventory->ShowFixedInventoryContainer("");
    EXPECT_EQ(inventory->GetContainerItem(Note), Row(0));
    // Tape is a known item with ID 4, the number in the message below, but the open storage has no
    // row for it: the look-up gives null and logs.
    EXPECT_EQ(inventory->GetContainerItem(Tape), nullptr);
    EXPECT_NE(logs.Dump().find("Item with ID (4) does not found!"), std::string::npos) << logs.Dump();
}

}  // namespace
