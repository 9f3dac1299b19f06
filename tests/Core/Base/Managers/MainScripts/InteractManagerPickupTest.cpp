/*
 * Puts one object at a time under the crosshair, presses Use, and checks what the inventory gains,
 * what stays in the world and what the HUD says. A test builds its inventory first where it needs
 * one, then places the object and calls PressUse, whose extra frame lets the ray find the target
 * before the button goes down. The parameterised suite sets bullets against slots and stack
 * limits, and the single tests cover backpacks, weapons and messages. Notifications are compared
 * in capitals, the hint as it is written.
 */
#include "tests/Core/Base/Managers/MainScripts/InteractManagerFixture.h"

#include "Core/Base/Interact/Message.h"

#include <string>

namespace {

struct PickUpCase {
    const char* name;
    int slots;
    int limit;      // the stack limit of the bullets, 0 for none
    int held;       // bullets carried before
    bool slotFull;  // the one free slot already holds another item
    int amount;     // bullets in the world item
    int carried;    // bullets carried after
    int worldLeft;  // the world item's amount after; -1 when it was taken whole
    const char* message;
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const PickUpCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class InteractPickUpTest : public InteractManagerTest, public ::testing::WithParamInterface<PickUpCase> {};

TEST_P(InteractPickUpTest, TakesWhatSpaceAndStackLimitAllow) {
    const PickUpCase& c = GetParam();
    MakeInventory(c.slots, c.limit);
    if (c.held > 0) testinv::Give(*inventory, Ammo, c.held);
    // With a single slot this note fills it, so the bullets find neither a free slot nor a stack
    // to join.
    if (c.slotFull) testinv::Give(*inventory, Note, 1);
    Item* item = WorldItem("Bullets", Item::ItemType::InventoryItem, Ammo, c.amount);

    PressUse();

    EXPECT_EQ(testinv::Carried(*inventory, Ammo), c.carried);
    if (c.worldLeft < 0) {
        EXPECT_FALSE(item->gameObject().activeSelf()) << "taken whole, it vanishes";
    } else {
        EXPECT_TRUE(item->gameObject().activeSelf()) << "the rest stays in the world";
        EXPECT_EQ(item->itemAmount, c.worldLeft);
    }
    const std::vector<std::string> shown = Messages();
    if (std::string(c.message).empty()) {
        EXPECT_TRUE(shown.empty());
    } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front(), Upper(c.message));
    }
}

// The limit caps the stack, and the item keeps the rest: with limit 5 and 3 held there is room for
// 2, so 7 offered end as 5 carried and 5 left. A stack already above the limit, 6 against 5, is
// neither filled nor trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, InteractPickUpTest,
    ::testing::Values(PickUpCase{"SevenOverLimitFiveWithThreeHeld", 4, 5, 3, false, 7, 5, 5, ""},
                      PickUpCase{"StackAtItsLimit", 4, 5, 5, false, 7, 5, 7, "You can't take more Item 1"},
                      PickUpCase{"StackAboveItsLimitTakesNothing", 4, 5, 6, false, 2, 6, 2, "You can't take more Item 1"},
                      PickUpCase{"SixOverLimitFiveNoneHeld", 4, 5, 0, false, 6, 5, 1, ""},
                      PickUpCase{"WithinTheLimit", 4, 5, 1, false, 3, 4, -1, ""},
                      PickUpCase{"NoFreeSlotButAStackHeld", 1, 0, 1, false, 2, 3, -1, ""},
                      PickUpCase{"NoFreeSlotNothingToStack", 1, 0, 0, true, 2, 0, 2, "No inventory space!"}),
    [](const ::testing::TestParamInfo<PickUpCase>& info) { return std::string(info.param.name); });

// An expansion is taken whole or refused whole. From 6 slots with a maximum of 10, adding 5 would
// give 11 and changes nothing, while adding 4 lands exactly on 10 and is accepted.
TEST_F(InteractManagerTest, BackpackPastMaxSlotsWarnsAndStaysWithinItAddsSlots) {
    MakeInventory(6, 0, 10);
    Item* big = WorldItem("Backpack", Item::ItemType::BackpackExpand, 0, 1, [](Item& i) { i.invExpandAmount = 5; });
    PressUse();
    EXPECT_EQ(inventory->settings.SlotAmount, 6);
    EXPECT_TRUE(big->gameObject().activeSelf());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().front(), Upper("You can't carry more backpacks!"));

    // The refused backpack is still active under the crosshair, so the same object serves for the
    // second try.
    big->invExpandAmount = 4;
    PressUse();
    EXPECT_EQ(inventory->settings.SlotAmount, 10);
    EXPECT_FALSE(big->gameObject().activeSelf());
}

TEST_F(InteractManagerTest, WeaponTakenAsSwitcherItemBecomesTheScrollWeapon) {
    MakeInventory();
    // The switcher index 0 matches the held item in the pistol's database record.
    Item* gun = WorldItem("Pistol", Item::ItemType::SwitcherItem, Pistol, 1, [](Item& i) { i.switcherID = 0; });
    PressUse();
    EXPECT_EQ(testinv::Carried(*inventory, Pistol), 1);
    EXPECT_EQ(switcher->weaponItem, 0);
    EXPECT_FALSE(gun->gameObject().activeSelf());
}

// The title an inventory item shows is its record's ("Item <id>"), whatever the level wrote.
TEST_F(InteractManagerTest, ItemMessagesAfterThePickUp) {
    MakeInventory();
    Item* pack = WorldItem("Bullets", Item::ItemType::InventoryItem, Ammo, 4, [](Item& i) {
        i.messageType = Item::MessageType::ItemName;
        i.titleOrMsg = "Revolver Bullets";
    });
    PressUse();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().front(), Upper("Picked up Item 1"));
    EXPECT_FALSE(pack->gameObject().activeSelf());

    // This item takes the other route: a pickup hint goes to the hint text, with the title put in
    // lower case inside the sentence, and not to the notifications.
    WorldItem("Cable", Item::ItemType::GenericItem, Note, 1, [](Item& i) {
        i.messageType = Item::MessageType::PickupHint;
        i.titleOrMsg = "Broken Cable";
    });
    PressUse();
    EXPECT_EQ(hintText->text(), "You took the broken cable");
}

TEST_F(InteractManagerTest, MessageComponentSpeaksOnUseAndAnExamineOnlyItemIgnoresUse) {
    engine::GameObject* sign = Target("Sign", [](engine::GameObject& o) {
        auto* m = o.AddComponent<Vorlun::Systems::Message>();
        m->messageType = Vorlun::Systems::Message::MessageType::ItemName;
        m->message = "Fuse";
    });
    PressUse();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().front(), Upper("Picked up Fuse"));
    // The sign has to go, because the statue is placed at the same spot and the ray must reach it.
    engine::Destroy(sign);

    Item* statue = WorldItem("Statue", Item::ItemType::OnlyExamine, Note, 1, [](Item& i) {
        i.examineType = Item::ExamineType::Object;
        auto* m = i.gameObject().AddComponent<Vorlun::Systems::Message>();
        m->message = "Never shown";
    });
    PressUse();
    // The one message counted here is still the sign's.
    EXPECT_EQ(Messages().size(), 1u) << "its Message stays quiet";
    EXPECT_TRUE(statue->gameObject().activeSelf());
}
