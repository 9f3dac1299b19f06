/*
 * Checks a trigger volume that adds items to the inventory or takes them out, once, when the
 * player's collider enters it. The fixture prepares a message prefab with a readable text, an
 * inventory of three slots and a tagged player. A test fills the inventory, builds a volume with
 * Make, calls OnTriggerEnter by hand, and then compares the carried amounts, the messages on
 * screen and the number of times the listener was called.
 */
#include "Core/Base/UI/Inventory/TriggerInventory.h"

#include "Core/Base/UI/Game/Notification.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/InventoryTypes.h"

#include "Engine/Physics/BoxCollider.h"
#include "Engine/UI/Text.h"
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Vorlun::Systems::Inventory;
using Vorlun::Systems::ItemType;
using Vorlun::Systems::TriggerInventory;
using Event = TriggerInventory::InventoryEvent;

// These are the item IDs, which the item names repeat: a message about Key reads "ITEM 4". Of the
// three, only Coin stacks.
enum : int { Note = 0, Coin = 1, Key = 4 };

Event Add(int id, unsigned amount, bool messages = true) {
    Event e;
    e.ItemID = static_cast<unsigned>(id);
    e.settings.Amount = amount;
    e.settings.AllowMessages = messages;
    return e;
}
// An amount of 0 still takes one unit, and with all set the stack goes whatever the amount is.
Event Remove(int id, unsigned amount, bool all = false) {
    Event e;
    e.ItemID = static_cast<unsigned>(id);
    e.settings.Amount = amount;
    e.settings.RemoveItem = true;
    e.settings.RemoveAllStacks = all;
    return e;
}

class TriggerInventoryTest : public GameManagerTest {
protected:
    void SetUp() override {
        // Must come first, since the manager used two lines below is set up by the base fixture.
        GameManagerTest::SetUp();
        RegisterInventoryTypes();
        engine::GameObject* prefab = manager->popups.QuickMessagePrefab.Get();
        auto* note = prefab->GetComponent<Vorlun::UI::Notification>();
        // Messages reads each row's text through this child. It is added to the prefab before any
        // message is raised, so the rows made from it have one as well.
        note->Graphic = Spawn("Graphic", prefab);
        note->Graphic->AddComponent<engine::Text>();
        inventory = testinv::AddInventory(*Spawn("Inventory"),
                                          testinv::Database({{Note}, {Coin, ItemType::Normal, true}, {Key}}), 3, 3);
        player = Spawn("Player");
        player->SetTag("Player");
        // This collider is what the tests hand to OnTriggerEnter in place of a physics contact.
        body = player->AddComponent<engine::BoxCollider>();
    }

    TriggerInventory* Make(std::vector<Event> events, TriggerInventory::MessageType type) {
        auto* volume = Spawn("Volume")->AddComponent<TriggerInventory>();
        volume->InventoryEvents = std::move(events);
        volume->TypeMessage = type;
        // The listener counts into the fixture, so raised is the sum over all volumes a test
        // makes.
        volume->OnInventoryTrigger.AddListener([this] { ++raised; });
        return volume;
    }

    // Id and text of each quick message on screen.
    std::vector<std::pair<std::string, std::string>> Messages() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& row : manager->Notifications) {
            // A row may already be destroyed or waiting for the end of the frame while the list
            // still names it; it no longer counts as on screen.
            if (!row.Get() || row->IsPendingDestroy()) continue;
            auto* note = row->GetComponent<Vorlun::UI::Notification>();
            out.emplace_back(note->id, note->Graphic->GetComponent<engine::Text>()->text());
        }
        return out;
    }

    Inventory* inventory = nullptr;
    engine::GameObject* player = nullptr;
    engine::BoxCollider* body = nullptr;
    int raised = 0;
};

using Msgs = std::vector<std::pair<std::string, std::string>>;

TEST_F(TriggerInventoryTest, FiresOnceForThePlayerOnly) {
    TriggerInventory* volume = Make({Add(Key, 1)}, TriggerInventory::MessageType::PickupMessage);
    auto* crate = Spawn("Crate");
    // The crate has a collider but no player tag. The volume must ignore it without being spent,
    // as the next entry still has to work.
    volume->OnTriggerEnter(*crate->AddComponent<engine::BoxCollider>());
    EXPECT_FALSE(inventory->AnyItemInventroy());
    EXPECT_EQ(raised, 0);

    volume->OnTriggerEnter(*body);
    EXPECT_EQ(inventory->GetItemAmount(Key), 1);
    EXPECT_EQ(Messages(), (Msgs{{"", "PICKED UP ITEM 4"}}));
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(volume->IsTriggered);

    // The second entry must change nothing: no second key, no new message and no further call of
    // the listener.
    volume->OnTriggerEnter(*body);
    EXPECT_EQ(testinv::StackCount(*inventory), 1);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(raised, 1);

    // A restored volume that had fired stays spent.
    TriggerInventory* restored = Make({Add(Note, 1)}, TriggerInventory::MessageType::ItemName);
    // Set by hand, as loading a saved state would. The player enters and there is room for the
    // note, so only this flag can hold the item back.
    restored->IsTriggered = true;
    restored->OnTriggerEnter(*body);
    EXPECT_FALSE(inventory->CheckItemInventory(Note));
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

struct RoomCase {
    const char* name;
    int filled;  // slots filled with notes first; -1: a coin stack and two notes
    Event event;
    TriggerInventory::MessageType type;
    // Compared as a list, so the order of the messages matters too.
    Msgs messages;
    int notes;
    int coins;
};

class TriggerInventoryRoomTest : public TriggerInventoryTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(TriggerInventoryRoomTest, AnnouncesByTheRoomThereWasBeforeTheAdd) {
    const RoomCase& c = GetParam();
    // Fills all three slots, one with two coins and two with a note each, so that only stacking
    // leaves room for more coins.
    if (c.filled == -1) {
        inventory->AddItem(Coin, 2);
        inventory->AddItem(Note, 2);
    } else if (c.filled > 0) {
        // Notes do not stack, so the amount equals the number of slots taken.
        inventory->AddItem(Note, c.filled);
    }
    TriggerInventory* volume = Make({c.event}, c.type);
    volume->OnTriggerEnter(*body);
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(testinv::Carried(*inventory, Note), c.notes);
    EXPECT_EQ(testinv::Carried(*inventory, Coin), c.coins);
    // The volume fires and is spent even when nothing fitted, so the player cannot come back for
    // the item after making room.
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(volume->IsTriggered);
}

// Turning messages off silences the pickup text but not the lack of space. Coins fit into a full
// grid by stacking, 2 + 5 = 7. Of five notes three fit, so the item is announced first and the
// missing room for the other two after it.
INSTANTIATE_TEST_SUITE_P(
    Room, TriggerInventoryRoomTest,
    ::testing::Values(
        RoomCase{"LastFreeSlot", 2, Add(Note, 1), TriggerInventory::MessageType::ItemName, {{"", "ITEM 0"}}, 3, 0},
        RoomCase{"NoRoomEvenWithMessagesOff", 3, Add(Note, 1, false), TriggerInventory::MessageType::ItemName,
                 {{"NoSpace", "NO INVENTORY SPACE!"}}, 3, 0},
        RoomCase{"FullButStackable", -1, Add(Coin, 5), TriggerInventory::MessageType::PickupMessage,
                 {{"", "PICKED UP ITEM 1"}}, 2, 7},
        RoomCase{"MessagesOff", 0, Add(Note, 1, false), TriggerInventory::MessageType::ItemName, {}, 1, 0},
        RoomCase{"FiveNotesWithoutMessagesStillSayTheRestFoundNoRoom", 0, Add(Note, 5),
                 TriggerInventory::MessageType::None, {{"NoSpace", "NO INVENTORY SPACE!"}}, 3, 0},
        RoomCase{"FiveNotesIntoThreeSlotsSayWhatDidNotFit", 0, Add(Note, 5), TriggerInventory::MessageType::ItemName,
                 {{"", "ITEM 0"}, {"NoSpace", "NO INVENTORY SPACE!"}}, 3, 0}),
    [](const ::testing::TestParamInfo<RoomCase>& info) { return testhost::CaseName(info.index, info.param.name); });

struct RemoveCase {
    const char* name;
    std::vector<Event> events;
    // What is left of the six coins the test starts with.
    int coins;
};

class TriggerInventoryRemoveTest : public TriggerInventoryTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(TriggerInventoryRemoveTest, TakesUnitsOrStacks) {
    inventory->AddItem(Coin, 6);
    // The message type does not matter for removals, so the volume is built and fired in one go.
    Make(GetParam().events, TriggerInventory::MessageType::None)->OnTriggerEnter(*body);
    EXPECT_EQ(testinv::Carried(*inventory, Coin), GetParam().coins);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// From six coins, amount 0 leaves 5, amount 3 leaves 3 and removing all stacks leaves 0. Taking a
// key that is not held must change nothing and log no error. Events run in list order, so the last
// case adds a key and then takes it.
INSTANTIATE_TEST_SUITE_P(Removals, TriggerInventoryRemoveTest,
                         ::testing::Values(RemoveCase{"OneUnit", {Remove(Coin, 0)}, 5},
                                           RemoveCase{"TheStack", {Remove(Coin, 0, true)}, 0},
                                           RemoveCase{"Three", {Remove(Coin, 3)}, 3},
                                           RemoveCase{"NotHeld", {Remove(Key, 3)}, 6},
                                           RemoveCase{"AddThenRemove", {Add(Key, 1), Remove(Key, 0)}, 6}),
                         [](const ::testing::TestParamInfo<RemoveCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(TriggerInventoryTest, AddedItemsCarryTheirCustomDataAndTheHintShowsForItsTime) {
    Event e = Add(Key, 1);
    e.settings.CustomData = {{"Tag", "cellar"}};
    TriggerInventory* volume = Make({e}, TriggerInventory::MessageType::PickupHint);
    volume->OnTriggerEnter(*body);
    const auto* stack = inventory->ItemDataOfItem(Key, -1);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->data->Get<std::string>("Tag"), "cellar");
    // The event gives only a tag, so this flag must have come from the defaults of the custom
    // data.
    EXPECT_TRUE(stack->data->Get<bool>("CanUse"));
    // The hint has its own text and keeps the item's spelling, where the quick message is in
    // capitals; it must not raise a quick message as well.
    EXPECT_EQ(hintText->text(), "Picked up Item 4");
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
