/*
 * Drives the slots and item widgets of an inventory screen through frames, taps and drags, and
 * checks that what is drawn agrees with the stacks held by the inventory. Each test calls Build,
 * fills slots through the inventory, then acts on slot 0 or on named slots. Slot numbers,
 * selection and parents change at once and are read straight after the action, while backgrounds,
 * tints and amount texts are redrawn per frame and need a Step first. Widget pointers are kept
 * across moves to show that the same widget travels with its stack.
 */
#include "Core/Base/UI/Inventory/InventoryItemData.h"
#include "Core/Base/UI/Inventory/InventorySlot.h"

#include "Core/Base/UI/Inventory/ItemData.h"

#include "tests/Core/Base/UI/Inventory/InventoryScreenScene.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace testinv;

// Adds nothing to the scene; it gives the suite its own name and one base for the parameterised
// fixtures below.
class InventoryWidgetsTest : public InventoryScreenScene {};

// ---- Slot drawing -------------------------------------------------------------------------------

struct DrawCase {
    const char* name;
    // Runs after Build and before the single Step, so its effect must show within one frame. It
    // receives the fixture because the table is filled before any fixture exists.
    std::function<void(InventoryWidgetsTest&)> arrange;  // slot 0 is the one looked at
    bool background;
    // Zero goes with the cases whose background is switched off, where the sprite cannot be seen.
    int backgroundSprite;  // 0 none checked, 1 with item, 2 selected
    bool frameForItem;
    bool disabledColours;
};

// WithParamInterface is mixed in instead of using TestWithParam, because the scene fixture already
// derives from the gtest base class and a second copy would clash.
class SlotDrawingTest : public InventoryWidgetsTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(SlotDrawingTest, DrawsTheSlotFromItsStateEachFrame) {
    const DrawCase& c = GetParam();
    Build();
    c.arrange(*this);
    Step();
    InventorySlot* slot = SlotAt(0);
    engine::Image* background = slot->SlotBackground.Get();
    engine::Image* frame = slot->SlotFrame.Get();
    EXPECT_EQ(background->enabled(), c.background);
    EXPECT_EQ(frame->sprite, c.frameForItem ? frameItem : frameEmpty);
    if (c.backgroundSprite) {
        EXPECT_EQ(background->sprite, c.backgroundSprite == 2 ? selected : withItem);
    }
    EXPECT_EQ(background->color, c.disabledColours ? slotDisabled : engine::Color::White());
    // A slot without a background must have dropped its selection too. In the emptied case Select
    // sets the flag before the stack is removed, so this fails if the flag outlives the item.
    if (!c.background) {
        EXPECT_FALSE(slot->isSelected);
    }
    // An empty slot has no widget, so the tint and icon are compared only where one is found.
    if (InventoryItemData* widget = WidgetAt(0)) {
        auto* image = widget->gameObject().GetComponent<engine::Image>();
        EXPECT_EQ(image->color, c.disabledColours ? itemDisabled : engine::Color::White());
        EXPECT_EQ(image->sprite, inventory->GetItem(StackAt(0)->itemID)->ItemSprite) << "the widget shows its item";
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, SlotDrawingTest,
    ::testing::Values(
        DrawCase{"empty", [](InventoryWidgetsTest&) {}, false, 0, false, false},
        DrawCase{"occupied", [](InventoryWidgetsTest& t) { t.inventory->AddItem(Note, 1); }, true, 1, true, false},
        DrawCase{"selected",
                 [](InventoryWidgetsTest& t) {
                     t.inventory->AddItem(Note, 1);
                     t.SlotAt(0)->Select();
                 },
                 true, 2, true, false},
        DrawCase{"selected_with_its_menu_open",
                 [](InventoryWidgetsTest& t) {
                     t.inventory->AddItem(Note, 1);
                     t.SlotAt(0)->Select();
                     // The flag is set by hand and no menu is opened. It alone must turn the
                     // background from the selected sprite back to the with-item one, although the
                     // slot was selected just before.
                     t.SlotAt(0)->contexVisible = true;
                 },
                 true, 1, true, false},
        DrawCase{"unselectable",
                 [](InventoryWidgetsTest& t) {
                     t.inventory->AddItem(Note, 1);
                     // Only the tints change here: the slot and its widget each take their own
                     // disabled colour, while frame and background stay those of an occupied slot.
                     t.SlotAt(0)->isSelectable = false;
                 },
                 true, 1, true, true},
        DrawCase{"emptied_slot_clears_its_selection",
                 [](InventoryWidgetsTest& t) {
                     t.inventory->AddItem(Note, 1);
                     t.SlotAt(0)->Select();
                     t.inventory->RemoveSlotItem(0);
                 },
                 false, 0, false, false}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(InventoryWidgetsTest, AFreedSlotIsDrawnWithTheStackThatTookItInTheSameFrame) {
    Build();
    inventory->AddItem(Coin, 3);
    // Draws the three coins first, so that a stale "3" would be noticed after the slot changes
    // hands.
    Step();
    ASSERT_EQ(AmountAt(0)->text(), "3");
    // The old widget is destroyed only at the end of the frame; the model's slot is free at once.
    inventory->RemoveSlotItem(0, true);
    // No Step lies between the removal and this add, so for a while the slot has both the dying
    // widget and the new one beneath it.
    inventory->AddItem(Note, 1);
    ASSERT_NE(StackAt(0), nullptr);
    EXPECT_EQ(StackAt(0)->itemID, Note);
    // Gives the new widget a tint to look for: the disabled colour can only reach it if the slot
    // finds the right one of the two.
    SlotAt(0)->isSelectable = false;
    Step();
    // A single note shows no amount, so the "3" has to be cleared and not just left unwritten.
    EXPECT_EQ(AmountAt(0)->text(), "");
    EXPECT_TRUE(SlotAt(0)->SlotBackground->enabled());
    EXPECT_EQ(WidgetAt(0)->gameObject().GetComponent<engine::Image>()->color, itemDisabled)
        << "the slot draws the new widget, not the one being destroyed";
    // The frame has ended by now, so the destroyed widget must be gone from the slot's children.
    EXPECT_EQ(SlotAt(0)->gameObject().GetComponentsInChildren<InventoryItemData>().size(), 1u);
}

// ---- Amounts ------------------------------------------------------------------------------------

struct AmountCase {
    const char* name;
    int itemID;
    int amount;
    const char* shown;
};

class ItemAmountTest : public InventoryWidgetsTest, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(ItemAmountTest, ShowsTheAmountByItemType) {
    const AmountCase& c = GetParam();
    Build();
    Give(*inventory, c.itemID, c.amount);
    // Tells writing an empty text apart from writing nothing: one note turns "before" into "",
    // while a note stack of zero leaves "before" standing.
    AmountAt(0)->SetText("before");
    Step();
    EXPECT_EQ(AmountAt(0)->text(), c.shown);
}

// An ordinary item shows its number only above one, so a note at 1 is blank and coins at 3 read
// "3". The pistol and the ammo show theirs even at 1, and the pistol also at 0.
INSTANTIATE_TEST_SUITE_P(
    Types, ItemAmountTest,
    ::testing::Values(AmountCase{"single_item_shows_none", Note, 1, ""}, AmountCase{"stack_of_three", Coin, 3, "3"},
                      AmountCase{"weapon_of_one", Pistol, 1, "1"}, AmountCase{"empty_weapon", Pistol, 0, "0"},
                      AmountCase{"one_bullet", Ammo, 1, "1"},
                      AmountCase{"other_item_below_one_is_left_alone", Note, 0, "before"}),
    [](const ::testing::TestParamInfo<AmountCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Selecting ----------------------------------------------------------------------------------

struct ValueCase {
    const char* name;
    const char* value;  // nullptr: no "Value" in the custom data
    const char* shown;
};

class ItemValueTest : public InventoryWidgetsTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ItemValueTest, SelectWritesTheValueIntoTheDescription) {
    const ValueCase& c = GetParam();
    Build();
    // The token is put into the shared item definition, while the value comes from the data of the
    // single stack.
    inventory->ListOfItems[Note]->Description = "Oil left: {value}%";
    auto data = std::make_shared<Vorlun::UI::ItemData>();
    // With no value set the key is absent, and the token must then stay in the text unchanged.
    if (c.value) data->Set(Inventory::ITEM_VALUE, c.value);
    inventory->AddItem(Note, 1, data);
    SlotAt(0)->Select();
    // Select fills the texts and shows the panel itself, so they are checked with no frame in
    // between.
    EXPECT_EQ(description->text(), c.shown);
    EXPECT_EQ(label->text(), "Item 0");
    EXPECT_EQ(inventory->selectedSlotID, 0);
    EXPECT_TRUE(info->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Values, ItemValueTest,
    ::testing::Values(ValueCase{"half_down_to_even", "42.5", "Oil left: 42%"},
                      ValueCase{"half_up_to_even", "43.5", "Oil left: 44%"},
                      ValueCase{"text_kept", "full", "Oil left: full%"},
                      ValueCase{"no_value_keeps_token", nullptr, "Oil left: {value}%"}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Pointer presses ----------------------------------------------------------------------------

TEST_F(InventoryWidgetsTest, TapSelectsTapAgainOpensTheMenuAndATapElsewhereClosesItAndSelectsThere) {
    Build();
    Toggle(Note, [](auto& t) { t.isDroppable = true; });
    // Notes do not stack, so one call with an amount of two fills two slots.
    inventory->AddItem(Note, 2);  // slots 0 and 1
    Tap(0);
    EXPECT_EQ(inventory->selectedSlotID, 0);
    EXPECT_TRUE(SlotAt(0)->isSelected);
    EXPECT_FALSE(inventory->isContexVisible);

    // The slot is already selected, which is what makes this second tap open the menu instead of
    // selecting.
    Tap(0);
    EXPECT_TRUE(inventory->isContexVisible);
    EXPECT_TRUE(SlotAt(0)->contexVisible);
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(SlotAt(1)->isSelectable) << "the other slots are locked while the menu is open";

    // Slot 1 is locked by the open menu at this point, and a locked slot ignores taps otherwise.
    // This tap must still close the menu and move the selection here in one go.
    Tap(1);
    EXPECT_FALSE(inventory->isContexVisible);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(inventory->selectedSlotID, 1);
    EXPECT_TRUE(SlotAt(1)->isSelected);
    EXPECT_FALSE(SlotAt(0)->isSelected);
    EXPECT_FALSE(SlotAt(1)->contexVisible) << "that tap selects without opening the menu";
}

TEST_F(InventoryWidgetsTest, UnselectableAndEmptySlotsIgnorePresses) {
    Build();
    inventory->AddItem(Note, 1);
    SlotAt(0)->isSelectable = false;
    Tap(0);
    // Slot 3 holds nothing, so this covers the empty slot next to the occupied but unselectable
    // one.
    Tap(3);
    // Minus one is the state with no slot selected.
    EXPECT_EQ(inventory->selectedSlotID, -1);
    EXPECT_FALSE(SlotAt(0)->isSelected);
    // No press may be left pending on a slot that refused it.
    EXPECT_FALSE(SlotAt(0)->isPointerDown);
    EXPECT_FALSE(SlotAt(3)->isPointerDown);
}

// ---- Dragging -----------------------------------------------------------------------------------

TEST_F(InventoryWidgetsTest, DragToAnEmptySlotMovesTheStackItsBindingAndLeavesNothingSelected) {
    Build();
    inventory->AddItem(Note, 1);
    inventory->AddItem(Coin, 1);
    inventory->AddItem(Pistol, 1);  // slot 2
    // The binding is stored on the stack and read back through the widget after the move, so it
    // must follow the item and not stay with slot 2.
    StackAt(2)->shortcut = "Shortcut1";
    InventoryItemData* widget = WidgetAt(2);
    // Selects the slot first, so that the drag has a selection to clear.
    Tap(2);

    Drag(2, SlotAt(5));
    EXPECT_EQ(StackAt(2), nullptr) << "slot 2 is free";
    ASSERT_NE(StackAt(5), nullptr);
    // Comparing pointers shows the widget was moved, not destroyed and built anew.
    EXPECT_EQ(StackAt(5)->widget.Get(), widget);
    EXPECT_EQ(widget->slotID(), 5);
    EXPECT_EQ(widget->shortcut(), "Shortcut1");
    EXPECT_EQ(widget->gameObject().parent(), &SlotAt(5)->gameObject());
    EXPECT_EQ(inventory->selectedSlotID, -1);
    EXPECT_FALSE(inventory->isDragging);
    EXPECT_FALSE(widget->itemDrag);
    // The model has changed already; the frame is needed for both slots to redraw from it.
    Step();
    EXPECT_FALSE(SlotAt(2)->SlotBackground->enabled()) << "slot 2 is drawn empty";
    EXPECT_EQ(AmountAt(5)->text(), "1");
    EXPECT_EQ(AmountAt(2)->text(), "");
}

TEST_F(InventoryWidgetsTest, DragOntoAnOccupiedSlotSwapsTheStacksAndTheirBindings) {
    Build();
    inventory->AddItem(Note, 1);
    inventory->AddItem(Coin, 1);
    inventory->AddItem(Pistol, 1);  // slot 2
    inventory->AddItemToSlot(5, Ammo, 7);
    StackAt(2)->shortcut = "Shortcut1";
    StackAt(5)->shortcut = "Shortcut2";
    // Both widgets are fetched before the drag, because afterwards WidgetAt(2) would return the
    // other one.
    InventoryItemData* pistol = WidgetAt(2);
    InventoryItemData* ammo = WidgetAt(5);

    Drag(2, SlotAt(5));
    ASSERT_NE(StackAt(2), nullptr);
    ASSERT_NE(StackAt(5), nullptr);
    EXPECT_EQ(StackAt(5)->itemID, Pistol);
    EXPECT_EQ(StackAt(2)->itemID, Ammo);
    // Each binding stays with its item: Shortcut1 goes along with the pistol to slot 5 and
    // Shortcut2 with the ammo to slot 2.
    EXPECT_EQ(StackAt(5)->shortcut, "Shortcut1");
    EXPECT_EQ(StackAt(2)->shortcut, "Shortcut2");
    EXPECT_EQ(pistol->gameObject().parent(), &SlotAt(5)->gameObject());
    EXPECT_EQ(ammo->gameObject().parent(), &SlotAt(2)->gameObject());
    EXPECT_EQ(ammo->slotID(), 2);
    Step();
    EXPECT_EQ(AmountAt(2)->text(), "7");
    EXPECT_EQ(AmountAt(5)->text(), "1");
}

struct NoMoveCase {
    const char* name;
    int dropOn;  // -1: outside every slot
    // Marks the target as a slot waiting for an item selection, which must refuse the drop whether
    // it is empty (4) or occupied (0). Such a case needs a real slot in dropOn, since the number
    // goes straight to SlotAt.
    bool itemSelectSlot;
};

class DropWithoutMoveTest : public InventoryWidgetsTest, public ::testing::WithParamInterface<NoMoveCase> {};

TEST_P(DropWithoutMoveTest, LeavesTheStackWhereItWas) {
    const NoMoveCase& c = GetParam();
    Build();
    inventory->AddItem(Note, 1);
    inventory->AddItem(Coin, 3);  // slot 1
    InventoryItemData* widget = WidgetAt(1);
    if (c.itemSelectSlot) {  // as an item selection marks it; the pending selection keeps the mark
        SlotAt(c.dropOn)->isItemSelect = true;
        inventory->IItemSelectComponent = SlotAt(c.dropOn);
    }
    Drag(1, c.dropOn < 0 ? nullptr : SlotAt(c.dropOn));
    ASSERT_NE(StackAt(1), nullptr);
    EXPECT_EQ(StackAt(1)->widget.Get(), widget);
    EXPECT_EQ(widget->slotID(), 1);
    EXPECT_EQ(widget->gameObject().parent(), &SlotAt(1)->gameObject());
    // The widget must snap back to the slot's origin and not stay where the pointer let go of it.
    EXPECT_EQ(widget->gameObject().transform().localPosition(), engine::Vector3::Zero());
    // Walks the whole grid, so a stack that was copied or landed elsewhere is caught as well as
    // one that was lost. Only slot 0 (note) and slot 1 (coins) may be filled.
    for (int i = 0; i < static_cast<int>(inventory->Slots.size()); ++i) {
        const int expected = i == 0 ? Note : i == 1 ? Coin : -1;
        EXPECT_EQ(StackAt(i) ? StackAt(i)->itemID : -1, expected) << "slot " << i;
    }
    Step();
    EXPECT_EQ(AmountAt(1)->text(), "3");
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DropWithoutMoveTest,
    ::testing::Values(NoMoveCase{"own_slot", 1, false}, NoMoveCase{"outside_the_grid", -1, false},
                      NoMoveCase{"empty_slot_marked_for_item_selection", 4, true},
                      NoMoveCase{"occupied_slot_marked_for_item_selection", 0, true}),
    [](const ::testing::TestParamInfo<NoMoveCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(InventoryWidgetsTest, AGamepadMoveCarriesTheSelectionAndSwapsIntoAnOccupiedSlot) {
    Build();
    inventory->AddItemToSlot(4, Coin, 3);
    inventory->AddItemToSlot(6, Note, 1);
    InventoryItemData* coins = WidgetAt(4);
    InventoryItemData* note = WidgetAt(6);
    // Set by hand, and PutItem is called directly, so no pointer event takes part in this move.
    coins->isMoving = true;

    SlotAt(5)->PutItem(&coins->gameObject());
    EXPECT_EQ(StackAt(4), nullptr);
    EXPECT_EQ(coins->slotID(), 5);
    // Unlike a pointer drag, which ends with nothing selected, this move takes the selection
    // along. The slot left behind is locked and the one reached is open.
    EXPECT_TRUE(SlotAt(5)->isSelected);
    EXPECT_TRUE(SlotAt(5)->isSelectable);
    EXPECT_FALSE(SlotAt(4)->isSelectable);
    EXPECT_EQ(inventory->selectedSlotID, 5);

    // The note must go to slot 5, where the coins are now, and not to slot 4, where they started.
    SlotAt(6)->PutItem(&coins->gameObject());
    EXPECT_EQ(coins->slotID(), 6);
    EXPECT_EQ(note->slotID(), 5);
    EXPECT_EQ(note->gameObject().parent(), &SlotAt(5)->gameObject());
    EXPECT_TRUE(SlotAt(6)->isSelected);
    EXPECT_FALSE(SlotAt(5)->isSelectable);
    Step();
    EXPECT_EQ(AmountAt(6)->text(), "3");
    EXPECT_EQ(AmountAt(5)->text(), "");
    EXPECT_FALSE(SlotAt(4)->SlotBackground->enabled());
}

TEST_F(InventoryWidgetsTest, AnAddDuringADragGoesToAnotherSlotAndTheWidgetReturnsToItsOwn) {
    Build();
    inventory->AddItem(Note, 1);
    InventoryItemData* widget = WidgetAt(0);
    // The drag events are sent one by one instead of through Drag, so that the test can act while
    // the widget is still in the air.
    engine::PointerEventData data;
    data.pointerDrag = &widget->gameObject();
    data.position = {640, 360};
    widget->OnBeginDrag(data);
    widget->OnDrag(data);
    EXPECT_TRUE(inventory->isDragging);
    EXPECT_NE(widget->gameObject().parent(), &SlotAt(0)->gameObject());
    Step();
    EXPECT_FALSE(SlotAt(0)->SlotBackground->enabled()) << "the slot is drawn empty while its widget is away";

    // The stack keeps slot 0 while its widget is away, although that slot is drawn empty. If the
    // add went by what is drawn, the coins would take slot 0 and the returning note would meet
    // them there.
    inventory->AddItem(Coin, 2);
    ASSERT_NE(StackAt(0), nullptr);
    EXPECT_EQ(StackAt(0)->itemID, Note) << "the dragged stack still holds its slot";
    ASSERT_NE(StackAt(1), nullptr);
    EXPECT_EQ(StackAt(1)->itemID, Coin);

    // No slot has taken the widget, so ending the drag must put it back under its own slot.
    widget->OnEndDrag(data);
    EXPECT_EQ(widget->gameObject().parent(), &SlotAt(0)->gameObject());
    EXPECT_FALSE(inventory->isDragging);
    Step();
    EXPECT_TRUE(SlotAt(0)->SlotBackground->enabled());
    EXPECT_EQ(SlotAt(0)->gameObject().GetComponentsInChildren<InventoryItemData>().size(), 1u);
    EXPECT_EQ(AmountAt(1)->text(), "2");
}

TEST_F(InventoryWidgetsTest, DragStartHidesTheShortcutMarkAndEndsTheMenu) {
    Build();
    Toggle(Note, [](auto& t) { t.isDroppable = true; });
    inventory->AddItem(Note, 1);
    StackAt(0)->shortcut = "Shortcut1";
    // The mark is updated per frame, so it shows only after this Step.
    Step();
    InventoryItemData* widget = WidgetAt(0);
    ASSERT_NE(widget->ShortcutImg.Get(), nullptr);
    EXPECT_TRUE(widget->ShortcutImg->enabled());
    // The first tap selects and the second opens the menu, as a drag has to end both.
    Tap(0);
    Tap(0);
    ASSERT_TRUE(inventory->isContexVisible);

    engine::PointerEventData data;
    data.pointerDrag = &widget->gameObject();
    widget->OnBeginDrag(data);
    EXPECT_FALSE(inventory->isContexVisible);
    EXPECT_EQ(inventory->selectedSlotID, -1);
    // While dragged, the widget must let raycasts through; otherwise it would cover the slot below
    // the pointer and the drop would not reach it. OnEndDrag has to undo this, or the item could
    // not be pressed again.
    EXPECT_FALSE(widget->gameObject().GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    Step();
    EXPECT_FALSE(widget->ShortcutImg->enabled());
    widget->OnEndDrag(data);
    EXPECT_TRUE(widget->gameObject().GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    Step();
    EXPECT_TRUE(widget->ShortcutImg->enabled());
}

}  // namespace
