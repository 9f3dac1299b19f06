/*
 * Checks how inventory slots are tied to shortcut actions: by a direct call, by a key press in
 * binding mode and automatically when an item is added. A binding is recorded twice, in the
 * inventory's Shortcuts list and as a mark on the stack, and the tests read both back through
 * Bindings and Marks. The list also stores the item, which must match the one in the slot. Make
 * has to run before the other helpers, and key presses reach the inventory only when a Step runs
 * while the key is held.
 */
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Core/Base/UI/Inventory/InventoryItemData.h"
#include "Core/Base/UI/Inventory/InventorySlot.h"
#include "Core/Base/UI/Inventory/ItemData.h"

#include "Engine/Input/InputActionAsset.h"
#include "tests/Core/Base/Managers/Input/InputHandlerTestFixture.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Vorlun::Systems::Inventory;
using Vorlun::Systems::ItemType;

// Items 0-5 are usable and bindable; 6 is neither.
enum : int { Flare = 0, Bandage = 1, Pills = 2, Key = 3, Radio = 4, Battery = 5, Note = 6 };

// A ready input facade with keyboard bindings, and an inventory of 8 slots (rows of 4) whose
// shortcut actions are the four of the bundled "Default" map.
class InventoryShortcutsTest : public InputHandlerTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, and the keyboard exists before the facade is
        // requested.
        InputHandlerTest::SetUp();
        engine::Input().AddDevice(engine::InputDeviceClass::Keyboard);
        facade = ReadyFacade();
        // The mask is skipped when the facade has no asset; otherwise it picks the "PC" bindings,
        // the ones the key presses in these tests rely on.
        if (engine::InputActionAsset* asset = facade->Asset()) asset->SetBindingMask("PC");
    }

    // Tests of the failure paths pass their own action list, either empty or with a name the map
    // lacks.
    Inventory* Make(std::vector<std::string> actions = {"Shortcut1", "Shortcut2", "Shortcut3", "Shortcut4"}) {
        // The records are listed in the order of their IDs, so an ID can serve as an index into
        // ItemDatabase just below.
        auto database = testinv::Database({{Flare}, {Bandage}, {Pills}, {Key}, {Radio}, {Battery}, {Note}});
        for (int id = Flare; id <= Battery; ++id) {
            auto& toggles = *database->ItemDatabase[static_cast<size_t>(id)].itemToggles;
            toggles.isUsable = true;
            toggles.canBindShortcut = true;
        }
        inventory = testinv::AddInventory(*Spawn("Inventory"), database, 8, 4,
                                          [&](Inventory& inv) { inv.cpSettings.ShortcutActions = actions; });
        Step();  // past its start, which clears the selection
        return inventory;
    }

    // Puts the item in the slot and checks it is there.
    void Put(int slotID, int itemID) {
        inventory->AddItemToSlot(slotID, itemID, 1);
        // A failed assertion leaves only this helper, not the calling test, so a test goes on
        // after a failed Put.
        ASSERT_NE(inventory->Slots[static_cast<size_t>(slotID)].itemData, nullptr) << "slot " << slotID;
    }

    // Action -> slot of every binding.
    std::map<std::string, int> Bindings() const {
        std::map<std::string, int> out;
        // A map keeps one slot per action. If the list held an action twice, the later entry would
        // hide the earlier one here.
        for (const auto& b : inventory->Shortcuts) out[b.shortcut] = b.slot;
        return out;
    }
    // Slot -> the mark its stack shows, for every stack with one.
    std::map<int, std::string> Marks() const {
        // Empty slots and stacks without a mark are left out, so comparing the whole map also
        // catches a mark left behind on the wrong stack.
        std::map<int, std::string> out;
        for (const auto& slot : inventory->Slots)
            if (slot.itemData && !slot.itemData->shortcut.empty()) out[slot.slotID] = slot.itemData->shortcut;
        return out;
    }
    // What the save stores of each binding must name the item in its slot.
    void ExpectItemsInStep() const {
        for (const auto& b : inventory->Shortcuts) {
            // Uses the stored slot as an index without a range check, so each binding has to name
            // an existing slot.
            const auto& stack = inventory->Slots[static_cast<size_t>(b.slot)].itemData;
            ASSERT_NE(stack, nullptr) << b.shortcut;
            ASSERT_NE(b.item, nullptr) << b.shortcut;
            EXPECT_EQ(b.item->ID, stack->itemID) << b.shortcut << " on slot " << b.slot;
        }
    }

    Vorlun::UI::InventorySlot* Widget(int slot) const { return inventory->Slots[static_cast<size_t>(slot)].widget.Get(); }
    // A key held down for one frame, read by the inventory's step, then let go.
    void Tap(const std::vector<const char*>& keys) {
        // All keys go down before the step, so the inventory sees them in the same frame.
        for (const char* key : keys) Hold(key);
        Step();
        for (const char* key : keys) Let(key);
        // A frame with the keys up lets the release register, so the next Tap of the same key
        // counts as a new press.
        Step();
    }

    InputHandler* facade = nullptr;
    // Null until Make or MakeCounter has run; the helpers above use it without checking.
    Inventory* inventory = nullptr;
};

// ---- Binding ------------------------------------------------------------------------------------

struct BindCase {
    const char* name;
    // Bindings made beforehand, applied in this order.
    std::vector<std::pair<int, std::string>> before;  // slot, action
    std::map<std::string, int> bindings;              // after binding Shortcut1 to slot 2
    std::map<int, std::string> marks;
};

// Lets GoogleTest print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const BindCase& c, std::ostream* os) { *os << c.name; }

class ShortcutBindCases : public InventoryShortcutsTest, public ::testing::WithParamInterface<BindCase> {};

// Slots 2 and 5 hold items, and Shortcut1 always goes to slot 2. If it was on slot 5, that slot
// takes over slot 2's old action or, when there was none, loses its binding. With Shortcut1 on 5
// and Shortcut2 on 2, the two end up exchanged.
TEST_P(ShortcutBindCases, BindingAnActionToASlotMovesSwapsOrRebinds) {
    const BindCase& c = GetParam();
    Make();
    Put(2, Bandage);
    Put(5, Pills);
    // Takes the ID from the stack itself, so the preparing calls always name the item that is
    // really in the slot.
    for (const auto& [slot, action] : c.before)
        inventory->ShortcutBind(inventory->Slots[static_cast<size_t>(slot)].itemData->itemID, slot, action);

    inventory->ShortcutBind(Bandage, 2, "Shortcut1");

    EXPECT_EQ(Bindings(), c.bindings);
    EXPECT_EQ(Marks(), c.marks);
    // The list and the marks can agree while the stored item is stale, so it is checked
    // separately.
    ExpectItemsInStep();
    EXPECT_FALSE(inventory->isShortcutBind);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Shortcuts, ShortcutBindCases,
    ::testing::Values(
        BindCase{"new binding", {}, {{"Shortcut1", 2}}, {{2, "Shortcut1"}}},
        BindCase{"move from another slot", {{5, "Shortcut1"}}, {{"Shortcut1", 2}}, {{2, "Shortcut1"}}},
        BindCase{"swap with another slot",
                 {{5, "Shortcut1"}, {2, "Shortcut2"}},
                 {{"Shortcut1", 2}, {"Shortcut2", 5}},
                 {{2, "Shortcut1"}, {5, "Shortcut2"}}},
        BindCase{"rebind the slot", {{2, "Shortcut2"}}, {{"Shortcut1", 2}}, {{2, "Shortcut1"}}},
        BindCase{"same action again", {{2, "Shortcut1"}}, {{"Shortcut1", 2}}, {{2, "Shortcut1"}}}),
    [](const ::testing::TestParamInfo<BindCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(InventoryShortcutsTest, RebindAndSwapBindTheItemNowInTheSlot) {
    Make();
    Put(2, Bandage);
    Put(5, Pills);
    inventory->ShortcutBind(Bandage, 2, "Shortcut2");
    inventory->ShortcutBind(Pills, 5, "Shortcut3");
    // Both slots are emptied and refilled with other items before the frame's scan drops anything.
    inventory->RemoveSlotItem(2, true);
    inventory->RemoveSlotItem(5, true);
    // The bindings still carry Bandage and Pills at this point, while the slots already hold Key
    // and Radio.
    Put(2, Key);
    Put(5, Radio);

    inventory->ShortcutBind(Key, 2, "Shortcut1");  // rebind of slot 2
    inventory->ShortcutBind(Key, 2, "Shortcut3");  // swap with slot 5

    // Slot 2 goes from Shortcut2 to Shortcut1 by the rebind. The swap then gives it Shortcut3 and
    // passes Shortcut1 to slot 5. Both entries must now store the new items, Key and Radio.
    EXPECT_EQ(Bindings(), (std::map<std::string, int>{{"Shortcut3", 2}, {"Shortcut1", 5}}));
    ExpectItemsInStep();
}

TEST_F(InventoryShortcutsTest, BindingAnEmptySlotIsRefusedAndChangesNothing) {
    Make();
    Put(1, Flare);
    inventory->ShortcutBind(Flare, 1, "Shortcut1");
    inventory->isShortcutBind = true;

    // Shortcut1 is already in use on slot 1, so the empty slot must be noticed before the old
    // binding is taken away. The next call tries a free action, and the last one a slot beyond the
    // 8 that exist. Each logs one error.
    inventory->ShortcutBind(Flare, 3, "Shortcut1");
    inventory->ShortcutBind(Flare, 3, "Shortcut2");
    inventory->ShortcutBind(Flare, 99, "Shortcut2");

    EXPECT_EQ(Bindings(), (std::map<std::string, int>{{"Shortcut1", 1}}));
    EXPECT_EQ(Marks(), (std::map<int, std::string>{{1, "Shortcut1"}}));
    EXPECT_EQ(logs.Errors().size(), 3u) << logs.Dump();
    EXPECT_TRUE(logs.Contains("Slot 3 holds no item")) << logs.Dump();
}

TEST_F(InventoryShortcutsTest, MovingAStackCarriesItsBinding) {
    Make();
    Put(0, Flare);
    Put(1, Bandage);
    inventory->ShortcutBind(Flare, 0, "Shortcut1");
    inventory->ShortcutBind(Bandage, 1, "Shortcut2");

    // Swap the two stacks, then move one into an empty slot.
    Widget(1)->PutItem(&inventory->Slots[0].itemData->widget->gameObject());
    // The actions follow their items: Flare took Shortcut1 to slot 1 and Bandage brought Shortcut2
    // to slot 0.
    EXPECT_EQ(Bindings(), (std::map<std::string, int>{{"Shortcut1", 1}, {"Shortcut2", 0}}));
    // Flare is the stack now in slot 1, so Shortcut1 moves on to slot 6 and the other binding
    // stays where it is.
    Widget(6)->PutItem(&inventory->Slots[1].itemData->widget->gameObject());
    EXPECT_EQ(Bindings(), (std::map<std::string, int>{{"Shortcut1", 6}, {"Shortcut2", 0}}));
    ExpectItemsInStep();
}

// ---- Automatic binding --------------------------------------------------------------------------

TEST_F(InventoryShortcutsTest, AutomaticBindingTakesTheFirstFreeActionAndReturnsItsName) {
    Make();
    Put(0, Flare);
    Put(1, Bandage);
    inventory->ShortcutBind(Flare, 0, "Shortcut1");
    inventory->ShortcutBind(Bandage, 1, "Shortcut2");

    // The last argument asks for a binding. Pills go to slot 2, the first empty one, and Shortcut1
    // and Shortcut2 are taken, so Shortcut3 is next.
    EXPECT_EQ(inventory->AddItem(Pills, 1, nullptr, true), "Shortcut3");
    EXPECT_EQ(Bindings(), (std::map<std::string, int>{{"Shortcut1", 0}, {"Shortcut2", 1}, {"Shortcut3", 2}}));
    EXPECT_EQ(Marks().at(2), "Shortcut3");

    // The fourth, then none is left.
    EXPECT_EQ(inventory->AddItem(Key, 1, nullptr, true), "Shortcut4");
    // Running out of actions is not an error: no name comes back, the list stays at four and
    // nothing is logged.
    EXPECT_EQ(inventory->AddItem(Radio, 1, nullptr, true), "");
    EXPECT_EQ(inventory->Shortcuts.size(), 4u);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(InventoryShortcutsTest, AutomaticBindingStopsAtAnActionTheMapLacks) {
    // Puts the unknown name between two real ones, so stopping at it can be told apart from
    // skipping it.
    Make({"Shortcut1", "Missing", "Shortcut2"});
    Put(0, Flare);
    inventory->ShortcutBind(Flare, 0, "Shortcut1");
    Put(1, Bandage);

    // Shortcut1 is taken, and the next name is not in the map, so the search ends with a message
    // before it gets to Shortcut2.
    EXPECT_EQ(inventory->AutoBindShortcut(1, Bandage), "") << "Shortcut2 lies past the missing action";
    EXPECT_EQ(inventory->Shortcuts.size(), 1u);
    EXPECT_TRUE(logs.Contains("[AutoBind] Shortcut (Missing) does not exist in control scheme!")) << logs.Dump();

    // A free action before the missing one is still taken.
    inventory->Shortcuts.clear();
    // Shortcut1 is free again and comes first, so the search succeeds without reaching the missing
    // name.
    EXPECT_EQ(inventory->AutoBindShortcut(1, Bandage), "Shortcut1");
}

TEST_F(InventoryShortcutsTest, AutomaticBindingRefusesWhatCannotBeBound) {
    Make();
    Put(0, Flare);
    Put(1, Note);
    EXPECT_EQ(inventory->AutoBindShortcut(1, Note), "");    // not usable, not bindable
    EXPECT_EQ(inventory->AutoBindShortcut(2, Flare), "");   // the slot does not hold it
    // Both refusals use the same message, so it must appear twice.
    EXPECT_EQ(logs.Count("[AutoBind] Cannot bind shortcut!"), 2) << logs.Dump();

    // Flare in slot 0 could be bound a moment ago, so the empty list is the only reason left for
    // the refusal.
    inventory->cpSettings.ShortcutActions.clear();
    EXPECT_EQ(inventory->AutoBindShortcut(0, Flare), "");
    EXPECT_TRUE(logs.Contains("[AutoBind] ShortcutActions are Empty!"));
    EXPECT_TRUE(inventory->Shortcuts.empty());
}

// ---- The per-frame step -------------------------------------------------------------------------

TEST_F(InventoryShortcutsTest, EmptiedBindingsAreDroppedOnePerFrame) {
    Make();
    Put(0, Flare);
    Put(1, Bandage);
    Put(2, Pills);
    inventory->ShortcutBind(Flare, 0, "Shortcut1");
    inventory->ShortcutBind(Bandage, 1, "Shortcut2");
    inventory->ShortcutBind(Pills, 2, "Shortcut3");
    // Two of the three bindings lose their stacks at once. The first step drops Shortcut1, the
    // second Shortcut3, and the third finds nothing more to drop.
    inventory->RemoveSlotItem(0);
    inventory->RemoveSlotItem(2);
    EXPECT_EQ(inventory->Shortcuts.size(), 3u) << "kept until the frame's scan";

    Step();
    EXPECT_EQ(Bindings(), (std::map<std::string, int>{{"Shortcut2", 1}, {"Shortcut3", 2}}));
    Step();
    EXPECT_EQ(Bindings(), (std::map<std::string, int>{{"Shortcut2", 1}}));
    Step();
    EXPECT_EQ(Bindings(), (std::map<std::string, int>{{"Shortcut2", 1}}));

    // No scan while the panel is open or the game is paused.
    inventory->RemoveSlotItem(1);
    inventory->preventUse = true;
    Step();
    // The binding of the emptied slot 1 survives the frame because the scan did not run.
    EXPECT_EQ(inventory->Shortcuts.size(), 1u);
}

TEST_F(InventoryShortcutsTest, APressInBindingModeBindsTheSelectedSlotOnTheNextFrame) {
    Make();
    Put(3, Radio);
    inventory->preventUse = true;  // the panel is open
    // Binding mode works on the selected slot, so the selection has to come first.
    Widget(3)->Select();
    inventory->BindShortcutItem();
    ASSERT_TRUE(inventory->isShortcutBind);
    EXPECT_EQ(inventory->selectedBind, 3);
    // The slot being bound cannot be selected again while the mode waits for a key.
    EXPECT_FALSE(Widget(3)->isSelectable);

    // The key stays down over both steps. The first notes the action in bindControl and the second
    // makes the binding, so a press is never applied in the frame that read it.
    Hold("<Keyboard>/3");
    Step();
    EXPECT_TRUE(inventory->isBindPressed);
    EXPECT_EQ(inventory->bindControl, "Shortcut3");
    EXPECT_TRUE(inventory->Shortcuts.empty()) << "applied a frame after the press";
    Step();
    EXPECT_EQ(Bindings(), (std::map<std::string, int>{{"Shortcut3", 3}}));
    EXPECT_FALSE(inventory->isShortcutBind);
    EXPECT_FALSE(inventory->isBindPressed);
    EXPECT_EQ(inventory->bindControl, "");
    EXPECT_EQ(inventory->selectedSlotID, -1) << "the selection is reset";
}

TEST_F(InventoryShortcutsTest, TwoActionsPressedTogetherInBindingModeBindNothing) {
    Make();
    Put(3, Radio);
    inventory->preventUse = true;
    Widget(3)->Select();
    inventory->BindShortcutItem();

    // Two actions in one frame leave no single choice, so the press is ignored and the mode goes
    // on waiting.
    Tap({"<Keyboard>/1", "<Keyboard>/2"});
    // A binding would show up a frame after its press, so the check waits longer than that.
    Step();
    EXPECT_TRUE(inventory->Shortcuts.empty());
    EXPECT_TRUE(inventory->isShortcutBind) << "still waiting for one press";
    EXPECT_EQ(inventory->bindControl, "");
}

TEST_F(InventoryShortcutsTest, BindingModeWithoutActionsIsRefused) {
    // With no actions to choose from, the mode could never be completed, so it must not start. The
    // slot stays selectable for the same reason.
    Make({});
    Put(3, Radio);
    Widget(3)->Select();
    inventory->BindShortcutItem();
    EXPECT_FALSE(inventory->isShortcutBind);
    EXPECT_TRUE(Widget(3)->isSelectable);
    EXPECT_TRUE(logs.Contains("[Shortcut Bind] ShortcutActions are Empty!")) << logs.Dump();
}

TEST_F(InventoryShortcutsTest, BindingModeEndsOnTheFirstFrameUseIsAllowed) {
    Make();
    Put(3, Radio);
    inventory->preventUse = true;
    Widget(3)->Select();
    inventory->BindShortcutItem();
    // Clears the selection, so the mode's own record, selectedBind, is all that still points to
    // slot 3.
    inventory->selectedSlotID = -1;  // the selection moved away

    Step();
    EXPECT_TRUE(inventory->isShortcutBind) << "kept while the panel is open";
    // Allowing use again stands for leaving the panel. The mode and its remembered slot must go in
    // that same frame, or a later shortcut press would be taken for a binding.
    inventory->preventUse = false;
    Step();
    EXPECT_FALSE(inventory->isShortcutBind);
    EXPECT_EQ(inventory->selectedBind, -1);
}

// Needs the item use of the inventory: the use's custom action raises the stack's "Value".
class InventoryShortcutUseTest : public InventoryShortcutsTest {
protected:
    // Builds an inventory with one item whose use can be counted, and binds it from slot 4 to
    // Shortcut2.
    void MakeCounter() {
        auto database = testinv::Database({{Flare}});
        auto& record = database->ItemDatabase[0];
        record.itemToggles->isUsable = true;
        record.itemToggles->canBindShortcut = true;
        // With this action the result of a use can be read from the stack: its stored value goes
        // up by one.
        record.itemToggles->doActionUse = true;
        record.useActionType = Vorlun::Systems::ItemAction::Increase;
        record.useActionSettings->triggerValue = 100;
        inventory = testinv::AddInventory(*Spawn("Inventory"), database, 8, 4, [](Inventory& inv) {
            inv.cpSettings.ShortcutActions = {"Shortcut1", "Shortcut2", "Shortcut3", "Shortcut4"};
        });
        Step();
        auto data = std::make_shared<Vorlun::UI::ItemData>();
        data->Set(Inventory::ITEM_VALUE, 1);
        // This key hides Use in the context menu, but a shortcut press is expected to ignore it.
        data->Set(Inventory::ITEM_USE, false);
        inventory->AddItemToSlot(4, Flare, 1, data);
        inventory->ShortcutBind(Flare, 4, "Shortcut2");
    }
    // Needs a stack with custom data in slot 4, so it can be called only after MakeCounter.
    int Value() const { return inventory->Slots[4].itemData->data->Get<int>(Inventory::ITEM_VALUE); }
};

TEST_F(InventoryShortcutUseTest, APressUsesTheBoundItemEvenWhenItsUseIsRestricted) {
    MakeCounter();
    Tap({"<Keyboard>/2"});
    // The value goes from 1 to 2, not further, so one press is one use even though Tap runs two
    // frames.
    EXPECT_EQ(Value(), 2);

    // Not while the panel is open or the game is paused, and not through another action.
    inventory->preventUse = true;
    Tap({"<Keyboard>/2"});
    inventory->preventUse = false;
    // Use is allowed again here, but Shortcut1 has no slot, so the press finds nothing to use.
    Tap({"<Keyboard>/1"});
    EXPECT_EQ(Value(), 2);
}

}  // namespace
