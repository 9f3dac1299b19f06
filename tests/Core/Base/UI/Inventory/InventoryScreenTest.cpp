/*
 * Drives the inventory screen in a small built scene and checks its per-frame flags, the item
 * context menu, the resets around closing, notifications and the container header. Each test calls
 * Build first, then writes fields of the inventory or manager directly, presses slots with Tap,
 * and reads the fields and widgets back. Much of the behaviour belongs to the frame update, so a
 * change to the manager counts only after the next Step. The table-driven suites run one body over
 * many rows, and their arrange lambdas reach the shared scene through a reference to the fixture.
 */
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Core/Base/UI/Inventory/ContainerItem.h"
#include "Core/Base/UI/Inventory/InventoryContainer.h"
#include "Core/Base/UI/Inventory/InventoryContex.h"
#include "Core/Base/UI/Inventory/InventoryDeselect.h"
#include "Core/Base/UI/Inventory/ItemData.h"
#include "Core/Base/UI/Objective/ObjectiveManager.h"
#include "Core/Helpers/Fader.h"

#include "Engine/Core/Runtime.h"
#include "tests/Core/Base/UI/Inventory/InventoryScreenScene.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testinv;
using Vorlun::Systems::InventoryContainer;

// Adds an open container to the shared scene. The helper has to be public because the arrange
// lambdas in the tables call it from outside the class.
class InventoryScreenTest : public InventoryScreenScene {
public:
    // A world container on an inactive object: only its answers are read.
    InventoryContainer* OpenContainer(int stored, int space, bool canStore) {
        engine::GameObject* object = Spawn("Crate");
        // Switched off before the component is added, so the container never sits on an active
        // object.
        object->SetActive(false);
        auto* container = object->AddComponent<InventoryContainer>();
        // Callers care about the number of entries, not about what they are: two of them give the
        // 2 in "Capacity 2/5".
        for (int i = 0; i < stored; ++i) container->containerItems.emplace_back(inventory->GetItem(Note), 1, nullptr);
        container->containerSpace = space;
        container->canStore = canStore;
        container->isOpened = true;
        // The inventory's side of an open container is written by hand here: the reference and the
        // storing flag go together, and closing the panel has to undo both.
        inventory->currentContainer = container;
        inventory->isStoring = true;
        return container;
    }
};

// ---- Per-frame state ----------------------------------------------------------------------------

struct FlagsCase {
    const char* name;
    // The first two flags are inputs for the manager; the two after them are what the inventory
    // must hold one frame later.
    bool shown;
    bool paused;
    bool preventUse;
    bool navDisabled;
};

class InventoryFrameFlagsTest : public InventoryScreenTest, public ::testing::WithParamInterface<FlagsCase> {};

// Over the four rows preventUse equals shown or paused, while isNavDisabled is false in just one
// state, shown and not paused. Open and paused therefore gives true for both.
TEST_P(InventoryFrameFlagsTest, FollowTheManagersPanelAndPause) {
    const FlagsCase& c = GetParam();
    Build();
    manager->isInventoryShown = c.shown;
    manager->isPaused = c.paused;
    Step();
    EXPECT_EQ(inventory->preventUse, c.preventUse);
    EXPECT_EQ(inventory->isNavDisabled, c.navDisabled);
}

INSTANTIATE_TEST_SUITE_P(
    Panel, InventoryFrameFlagsTest,
    ::testing::Values(FlagsCase{"closed", false, false, false, true}, FlagsCase{"open", true, false, true, false},
                      FlagsCase{"open_and_paused", true, true, true, true},
                      FlagsCase{"closed_and_paused", false, true, true, true}),
    [](const ::testing::TestParamInfo<FlagsCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Context menu -------------------------------------------------------------------------------

struct PlacementCase {
    // Index of the slot whose menu is opened, counted row by row from 0.
    int slot;
    // True when the menu must extend to the left of its slot.
    bool left;
};

class ContextMenuPlacementTest : public InventoryScreenTest, public ::testing::WithParamInterface<PlacementCase> {};

// In rows of 4 the last column is where the index modulo 4 is 3. Slots 3 and 7 therefore open to
// the left and slot 2, one column earlier, to the right.
TEST_P(ContextMenuPlacementTest, OpensToTheLeftOnlyInTheLastColumn) {
    const PlacementCase& c = GetParam();
    Build(8, 4, 8);
    // One allowed action is needed, because a menu without buttons stays inactive and the final
    // check would fail.
    Toggle(Note, [](auto& t) { t.isDroppable = true; });
    // The slots need distinct positions before the menu opens, since it is placed by their
    // corners. Slot 7, for example, lands at x 100 + 330 = 430 and y 500 - 110 = 390.
    for (int i = 0; i < 8; ++i)
        SlotAt(i)->gameObject().transform().SetPosition({100.0f + 110.0f * (i % 4), 500.0f - 110.0f * (i / 4), 0});
    inventory->AddItemToSlot(c.slot, Note, 1);
    // Of the flags after the slot number only the fourth is true, the one that goes with
    // isDroppable.
    inventory->ShowContexMenu(true, inventory->GetItem(Note), c.slot, false, false, false, true);

    const auto corners = SlotAt(c.slot)->gameObject().GetComponent<engine::RectTransform>()->WorldCorners();
    auto* rect = menu->GetComponent<engine::RectTransform>();
    // The pivot is the point of the menu that is pinned to the slot. With x = 1 the menu hangs by
    // its right edge and grows to the left; with x = 0 it hangs by its left edge and grows to the
    // right.
    EXPECT_EQ(rect->pivot(), c.left ? engine::Vector2(1, 1) : engine::Vector2(0, 1));
    EXPECT_EQ(menu->transform().position(), c.left ? corners[1] : corners[2]);
    EXPECT_TRUE(menu->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(FourByTwo, ContextMenuPlacementTest,
                         ::testing::Values(PlacementCase{2, false}, PlacementCase{3, true}, PlacementCase{7, true}),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) {
                             // Gives names such as slot3_left, which are unique because no slot
                             // appears twice in the table.
                             return "slot" + std::to_string(info.param.slot) + (info.param.left ? "_left" : "_right");
                         });

// One row of the button rules: how to change the fully enabled starting state, which way to open
// the menu, and which buttons must remain.
struct ButtonsCase {
    const char* name;
    std::function<void(InventoryScreenTest&)> arrange;  // the item in slot 0 is Lamp, every switch on
    bool viaSlot;  // true: the slot's ShowContext picks the arguments; false: every argument true
    // Object names of the expected buttons, in the order ShownButtons reports them. The comparison
    // is between vectors, so the order counts.
    std::vector<std::string> shown;
};

class ContextButtonsTest : public InventoryScreenTest, public ::testing::WithParamInterface<ButtonsCase> {};

// A button appears when the call's argument, the item's switch and the stack's custom data all
// permit it. The rows take away one of these at a time or let the slot choose the arguments.
TEST_P(ContextButtonsTest, ShowsTheButtonsTheArgumentsAndTheItemAllow) {
    const ButtonsCase& c = GetParam();
    Build();
    // With every switch on, a button missing from a row's list is explained by its arrange step or
    // by the arguments the slot chose, not by the starting item.
    Toggle(Lamp, [](auto& t) {
        t.isUsable = t.isCombinable = t.canExamine = t.isDroppable = t.canBindShortcut = t.isRemovable = true;
    });
    inventory->AddItem(Lamp, 1);
    // Runs after the item is added, because some rows change the stack in slot 0 and need it to
    // exist.
    c.arrange(*this);
    if (c.viaSlot) {
        SlotAt(0)->ShowContext();
    } else {
        inventory->ShowContexMenu(true, inventory->GetItem(Lamp), 0, true, true, true, true, true, true, true);
    }
    EXPECT_EQ(ShownButtons(), c.shown);
    // Looks at the button objects too, so a button that is active without being listed fails just
    // like one that is missing.
    for (int i = 0; i < ButtonCount; ++i) {
        const std::string name = buttons[static_cast<size_t>(i)]->gameObject().name();
        const bool listed = std::find(c.shown.begin(), c.shown.end(), name) != c.shown.end();
        EXPECT_EQ(buttons[static_cast<size_t>(i)]->gameObject().activeSelf(), listed) << name;
    }
    // The menu object follows its buttons: it is active exactly when at least one is expected.
    EXPECT_EQ(menu->activeSelf(), !c.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ContextButtonsTest,
    ::testing::Values(
        ButtonsCase{"everything_allowed", [](InventoryScreenTest&) {}, false,
                    {"Use", "Combine", "Examine", "Drop", "Store", "Shortcut", "Remove"}},
        ButtonsCase{"custom_data_forbids_use_and_combine",
                    [](InventoryScreenTest& t) {
                        // Custom data can refuse an action that the item's switches allow. The
                        // refusal may be the boolean false or the text "False", and the next row
                        // shows that a missing key has the same effect.
                        t.StackAt(0)->data->Set(Inventory::ITEM_USE, false);
                        t.StackAt(0)->data->Set(Inventory::ITEM_COMBINE, "False");
                    },
                    false, {"Examine", "Drop", "Store", "Shortcut", "Remove"}},
        ButtonsCase{"custom_data_without_the_keys",
                    [](InventoryScreenTest& t) { t.StackAt(0)->data->data = Vorlun::UI::ItemData::Value::object(); },
                    false, {"Examine", "Drop", "Store", "Shortcut", "Remove"}},
        ButtonsCase{"container_that_takes_nothing", [](InventoryScreenTest& t) { t.OpenContainer(0, 4, false); },
                    false, {"Use", "Combine", "Examine", "Drop", "Shortcut", "Remove"}},
        ButtonsCase{"item_switches_off",
                    [](InventoryScreenTest& t) {
                        // The switches are changed after the item was added, so the menu has to
                        // read them when it opens.
                        t.Toggle(Lamp, [](auto& s) { s.isUsable = s.canExamine = s.isRemovable = false; });
                    },
                    false, {"Combine", "Drop", "Store", "Shortcut"}},
        ButtonsCase{"slot_menu_for_an_item_in_the_hands",
                    [](InventoryScreenTest& t) {
                        t.Toggle(Lamp, [](auto& s) { s.showItemOnUse = true; });
                        // Use disappears when the item is one that is shown on use and its
                        // switcher is the selected one. The next row leaves the switcher alone and
                        // keeps Use.
                        t.inventory->selectedSwitcherID = LampSwitcher;
                    },
                    true, {"Examine", "Drop", "Shortcut", "Remove"}},
        ButtonsCase{"slot_menu_for_a_shown_item_not_in_the_hands",
                    [](InventoryScreenTest& t) { t.Toggle(Lamp, [](auto& s) { s.showItemOnUse = true; }); }, true,
                    {"Use", "Examine", "Drop", "Shortcut", "Remove"}},
        ButtonsCase{"slot_menu_in_the_hands_with_a_container_open",
                    [](InventoryScreenTest& t) {
                        t.Toggle(Lamp, [](auto& s) { s.showItemOnUse = true; });
                        t.inventory->selectedSwitcherID = LampSwitcher;
                        // Compared with the same item without a container, Store takes the place
                        // of Shortcut while Examine, Drop and Remove stay.
                        t.OpenContainer(0, 4, true);
                    },
                    true, {"Examine", "Drop", "Store", "Remove"}},
        ButtonsCase{"slot_menu_with_the_fixed_storage_open",
                    [](InventoryScreenTest& t) {
                        t.inventory->isStoring = true;
                        // Fixed storage is marked by the two flags alone, with no container
                        // reference. The slot then withholds Examine as well as Use and Shortcut.
                        t.inventory->isContainerFixed = true;
                    },
                    true, {"Drop", "Store", "Remove"}},
        ButtonsCase{"slot_menu_without_a_container", [](InventoryScreenTest&) {}, true,
                    {"Use", "Examine", "Drop", "Shortcut", "Remove"}}),
    [](const ::testing::TestParamInfo<ButtonsCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// Follows the real path of two presses instead of calling ShowContexMenu, so the slot's own choice
// of arguments is covered as well.
TEST_F(InventoryScreenTest, AMenuOfferingOnlyTheShortcutOpensWithItHighlighted) {
    Build();
    Toggle(Note, [](auto& t) { t.canBindShortcut = true; });
    inventory->AddItem(Note, 2);
    // The first press selects slot 0 and the second, on the slot already selected, opens its menu.
    Tap(0);
    Tap(0);
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"Shortcut"});
    // Nothing was pointed at or selected by the test, so the highlight comes from opening the
    // menu.
    EXPECT_TRUE(buttons[Shortcut]->isSelected);
    EXPECT_EQ(buttons[Shortcut]->ContexImage->color, contextSelected);
    EXPECT_TRUE(inventory->isContexVisible);
    EXPECT_TRUE(SlotAt(0)->contexVisible);
    // The slot that owns the menu stays selectable while its neighbour is blocked until the menu
    // closes.
    EXPECT_TRUE(SlotAt(0)->isSelectable);
    EXPECT_FALSE(SlotAt(1)->isSelectable);
}

// isContexVisible records that a menu was opened for the slot, not that anything can be seen. The
// other slots are blocked even though the menu object is inactive.
TEST_F(InventoryScreenTest, AnItemWithNoButtonKeepsTheMenuHiddenButMarkedOpen) {
    Build();
    inventory->AddItem(Note, 2);
    Tap(0);
    Tap(0);
    EXPECT_TRUE(ShownButtons().empty());
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(inventory->isContexVisible);
    EXPECT_FALSE(SlotAt(1)->isSelectable);
    Tap(1);  // a press on a slot leaves that state
    // Slot 1 was not selectable a moment ago, yet the press ends the open state and selects it at
    // once. Without this the player would be stuck behind an invisible menu.
    EXPECT_FALSE(inventory->isContexVisible);
    EXPECT_EQ(inventory->selectedSlotID, 1);
}

TEST_F(InventoryScreenTest, ClosingTheMenuHidesEveryButtonAndForgetsTheHighlight) {
    Build();
    Toggle(Note, [](auto& t) { t.isDroppable = t.canExamine = true; });
    inventory->AddItem(Note, 1);
    Tap(0);
    Tap(0);
    // Moves the highlight index off 0, so the later check for 0 proves that closing resets it.
    inventory->selectedContex = 1;
    inventory->ShowContexMenu(false);
    EXPECT_FALSE(menu->activeSelf());
    // Goes over the whole button set, including those this item never showed.
    for (InventoryContex* button : buttons) {
        EXPECT_FALSE(button->gameObject().activeSelf());
        EXPECT_FALSE(button->isSelected);
        EXPECT_EQ(button->ContexImage->color, contextNormal);
    }
    EXPECT_TRUE(inventory->InventoryContexts.empty());
    EXPECT_EQ(inventory->selectedContex, 0);
    EXPECT_FALSE(inventory->isContexVisible);
}

// A button has two ways to act. The pointer path needs a down followed by an up and ignores the
// highlight; Click, the submit path, works only on the selected button.
TEST_F(InventoryScreenTest, MenuButtonsActOnATapAndOnSubmitOnlyWhenHighlighted) {
    Build();
    engine::PointerEventData data;
    // Hovering tints the button without selecting it, so the colour goes back when the pointer
    // leaves. The selected Use button further down keeps its colour in the same situation.
    buttons[Drop]->OnPointerEnter(data);
    EXPECT_EQ(buttons[Drop]->ContexImage->color, contextSelected);
    buttons[Drop]->OnPointerExit(data);
    EXPECT_EQ(buttons[Drop]->ContexImage->color, contextNormal);

    // Puts the highlight on Use, so the Click on Drop that follows has to be ignored.
    buttons[Use]->Select();
    buttons[Drop]->Click();
    EXPECT_EQ(invoked[Drop], 0) << "Submit acts only on the highlighted button";
    buttons[Drop]->OnPointerDown(data);
    buttons[Drop]->OnPointerUp(data);
    EXPECT_EQ(invoked[Drop], 1) << "a tap acts on any button";
    // The previous up already used the down, so the count must stay at 1.
    buttons[Drop]->OnPointerUp(data);
    EXPECT_EQ(invoked[Drop], 1) << "an up without its down does nothing";
    buttons[Use]->Click();
    EXPECT_EQ(invoked[Use], 1);
    buttons[Use]->OnPointerExit(data);
    EXPECT_EQ(buttons[Use]->ContexImage->color, contextSelected) << "the highlight outlives the pointer leaving";
    buttons[Use]->Deselect();
    EXPECT_EQ(buttons[Use]->ContexImage->color, contextNormal);
    EXPECT_FALSE(buttons[Use]->isSelected);
}

// ---- Resets -------------------------------------------------------------------------------------

struct ClosingCase {
    const char* name;
    std::function<void(InventoryScreenTest&)> arrange;  // with the panel open and an item in slot 0
};

class ClosingResetTest : public InventoryScreenTest, public ::testing::WithParamInterface<ClosingCase> {};

// Runs one list of checks after each way of leaving the panel. A field that a row never touched
// just has to keep its cleared value.
TEST_P(ClosingResetTest, TheNextOpeningStartsWithNothingSelectedNoMenuNoContainerAndNoNotification) {
    const ClosingCase& c = GetParam();
    Build();
    Toggle(Note, [](auto& t) { t.isDroppable = true; });
    inventory->AddItem(Note, 2);
    c.arrange(*this);
    // Gives the arranged state one frame with the panel open, so hiding it next is a change from
    // shown to hidden, which is what triggers the reset.
    Step();

    manager->isInventoryShown = false;
    Step();
    // Reopened before checking, so the result is what the player finds on the next opening and not
    // just the state left by the closing frame.
    manager->isInventoryShown = true;
    Step();

    EXPECT_EQ(inventory->selectedSlotID, -1);
    EXPECT_FALSE(inventory->isContexVisible);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(inventory->InventoryContexts.empty());
    EXPECT_FALSE(info->activeSelf());
    EXPECT_EQ(inventory->itemToMove.Get(), nullptr);
    EXPECT_FALSE(WidgetAt(0)->isMoving);
    EXPECT_EQ(inventory->currentContainer.Get(), nullptr);
    EXPECT_FALSE(inventory->isStoring);
    EXPECT_FALSE(inventory->isContainerFixed);
    EXPECT_TRUE(inventory->ContainterItemsCache.empty());
    EXPECT_FALSE(inventory->fadeNotification);
    EXPECT_FALSE(strip->gameObject().activeSelf());
    EXPECT_EQ(inventory->IItemSelectComponent.Get(), nullptr);
    EXPECT_FALSE(inventory->isShortcutBind);
    // A move or an open menu also marks slots other than the selected one, so the whole row of
    // widgets is checked.
    for (const Inventory::Slot& slot : inventory->Slots) {
        EXPECT_FALSE(slot.widget->isSelected);
        EXPECT_TRUE(slot.widget->isSelectable);
        EXPECT_FALSE(slot.widget->contexVisible);
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, ClosingResetTest,
    ::testing::Values(ClosingCase{"during_a_gamepad_move",
                                  [](InventoryScreenTest& t) {
                                      // Writes the state of a running move by hand: the moving
                                      // widget, the marks on all widgets, one blocked slot and a
                                      // lasting message.
                                      t.Tap(0);
                                      t.WidgetAt(0)->isMoving = true;
                                      t.inventory->itemToMove = t.WidgetAt(0);
                                      for (const Inventory::Slot& s : t.inventory->Slots) s.widget->itemIsMoving = true;
                                      t.SlotAt(1)->isSelectable = false;
                                      // A fixed notification does not time out, so its
                                      // disappearance must come from the reset.
                                      t.inventory->ShowNotificationFixed("Move the item");
                                  }},
                      ClosingCase{"with_the_menu_open",
                                  [](InventoryScreenTest& t) {
                                      t.Tap(0);
                                      t.Tap(0);
                                  }},
                      ClosingCase{"with_a_container_binding_and_item_selection",
                                  [](InventoryScreenTest& t) {
                                      auto* crate = t.OpenContainer(1, 4, true);
                                      engine::GameObject* rows = t.Object("Rows");
                                      t.inventory->panels.ContainterContent = rows;
                                      auto* row = t.Object("Row", rows)->AddComponent<Vorlun::UI::ContainerItem>();
                                      // The row is listed in the cache as well as parented under
                                      // the content object, and the reset has to empty the cache
                                      // too.
                                      t.inventory->ContainterItemsCache.emplace_back(row);
                                      // Binding mode and a pending item selection each make a
                                      // direct ResetInventory call do nothing. Closing the panel
                                      // must clear them regardless.
                                      t.inventory->isShortcutBind = true;
                                      t.inventory->IItemSelectComponent = crate;
                                      t.inventory->ShowNotification("Select an item");
                                  }}),
    [](const ::testing::TestParamInfo<ClosingCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(InventoryScreenTest, TheClosingResetRunsOnceAfterEachClosingAndNotWhilePaused) {
    Build();
    engine::GameObject* holder = Spawn("Objectives");
    holder->SetActive(false);  // only its shown flag is read
    auto* objectives = holder->AddComponent<Vorlun::Systems::ObjectiveManager>();
    inventory->objectives = objectives;
    inventory->AddItem(Note, 1);
    Tap(0);
    Step(3);
    EXPECT_EQ(inventory->selectedSlotID, 0) << "an open panel keeps its selection";

    manager->isPaused = true;  // paused with the panel open
    Step();
    EXPECT_EQ(inventory->selectedSlotID, 0);
    // Closing during a pause postpones the reset and does not lose it: it runs on the first frame
    // after the pause ends.
    manager->isInventoryShown = false;
    Step();
    EXPECT_EQ(inventory->selectedSlotID, 0) << "still paused: nothing is reset";

    // Hidden first, so finding objShown true afterwards can only be the work of the reset.
    objectives->ShowObjectives(false);
    manager->isPaused = false;
    Step();
    EXPECT_EQ(inventory->selectedSlotID, -1);
    EXPECT_TRUE(objectives->objShown) << "the objectives are shown again";

    Tap(0);  // selections made while closed last: the reset does not repeat
    // A reset that ran on each closed frame would wipe this new selection within these two steps.
    Step(2);
    EXPECT_EQ(inventory->selectedSlotID, 0);
}

TEST_F(InventoryScreenTest, ClosingDestroysTheContainerRowsAndReleasesTheContainer) {
    Build();
    InventoryContainer* crate = OpenContainer(1, 4, true);
    engine::GameObject* rows = Spawn("Rows");
    inventory->panels.ContainterContent = rows;
    engine::GameObject* row = Spawn("Row", rows);
    // Unlike the closing table, this row is not put in the cache, so it has to be found and
    // destroyed through the content object's children.
    row->AddComponent<Vorlun::UI::ContainerItem>();
    engine::GameObject* panel = Spawn("ContainerPanel");
    inventory->panels.ContainterPanel = panel;
    manager->isInventoryShown = false;
    // The row count is read after a second frame, which leaves the destruction of the row a
    // further frame to take effect.
    Step(2);
    EXPECT_FALSE(crate->isOpened);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(rows->childCount(), 0);
}

struct NoResetCase {
    const char* name;
    // True blocks the reset through binding mode, false through a pending item selection.
    bool binding;
};

class ResetInventoryBlockedTest : public InventoryScreenTest, public ::testing::WithParamInterface<NoResetCase> {};

// The menu is opened first so that there is something to lose. Either mode still needs the
// selected slot, so a direct reset must leave selection, menu and blocked slots as they are.
TEST_P(ResetInventoryBlockedTest, ChangesNothing) {
    Build();
    Toggle(Note, [](auto& t) { t.isDroppable = true; });
    inventory->AddItem(Note, 2);
    Tap(0);
    Tap(0);
    if (GetParam().binding) {
        inventory->isShortcutBind = true;
    } else {
        // It matters that the reference is set, not what it points to; the closing table uses a
        // container for the same field.
        inventory->IItemSelectComponent = SlotAt(1);
    }
    inventory->ResetInventory();
    EXPECT_EQ(inventory->selectedSlotID, 0);
    EXPECT_TRUE(inventory->isContexVisible);
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_TRUE(SlotAt(0)->isSelected);
    EXPECT_FALSE(SlotAt(1)->isSelectable);
}

INSTANTIATE_TEST_SUITE_P(Modes, ResetInventoryBlockedTest,
                         ::testing::Values(NoResetCase{"binding_mode", true}, NoResetCase{"item_selection", false}),
                         [](const ::testing::TestParamInfo<NoResetCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// With neither blocking mode active the reset goes through. It empties the label but leaves the
// info panel active, whereas closing the whole panel hides that too.
TEST_F(InventoryScreenTest, ResetInventoryClearsTheSelectionAndMenuButKeepsTheInfoPanel) {
    Build();
    Toggle(Note, [](auto& t) { t.isDroppable = true; });
    inventory->AddItem(Note, 2);
    Tap(0);
    Tap(0);
    inventory->ResetInventory();
    EXPECT_EQ(inventory->selectedSlotID, -1);
    EXPECT_FALSE(inventory->isContexVisible);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(label->text(), "");
    EXPECT_TRUE(info->activeSelf());
    EXPECT_TRUE(SlotAt(1)->isSelectable);
    EXPECT_FALSE(SlotAt(0)->isSelected);
}

// The zone finds the inventory under the player that holds it, else (a HUD on its own canvas) the
// scene's inventory; a click clears the selection.
TEST_F(InventoryScreenTest, TheClickZoneFindsItsInventoryUnderThePlayerOrInTheSceneAndClearsTheSelection) {
    // Tries both places in one test: a canvas under the player, then one at the root of the scene.
    Build();
    engine::GameObject* player = Spawn("Player");
    player->SetTag("Player");
    // The inventory has to sit below the object tagged Player, or the search under the player
    // would find nothing.
    inventory->gameObject().SetParent(player);
    for (engine::GameObject* canvas : {Spawn("Canvas", player), Spawn("Hud")}) {
        SCOPED_TRACE(canvas->name());
        auto* deselect = Spawn("Backdrop", canvas)->AddComponent<Vorlun::UI::InventoryDeselect>();
        // No frame has passed since the component was added, so the lookup must be done by then.
        EXPECT_EQ(deselect->inventory.Get(), inventory);
        inventory->AddItem(Note, 1);
        Tap(0);
        // Stops here if nothing is selected, since the check for -1 after the click would then
        // prove nothing.
        ASSERT_EQ(inventory->selectedSlotID, 0);
        engine::PointerEventData data;
        deselect->OnPointerClick(data);
        EXPECT_EQ(inventory->selectedSlotID, -1);
        // Empties the slots so that the second round finds its new Note in slot 0 again.
        inventory->RemoveAllItems();
    }
}

// ---- Notifications ------------------------------------------------------------------------------

TEST_F(InventoryScreenTest, ANotificationFadesInTowardsEightTenthsHoldsFourSecondsAndFadesOut) {
    Build();
    inventory->ShowNotification("No Inventory Space!");
    EXPECT_EQ(message->text(), "No Inventory Space!");
    EXPECT_TRUE(strip->gameObject().activeSelf());
    EXPECT_TRUE(inventory->fadeNotification);
    Step();
    // After a single frame the fade must have begun but not finished, which rules out a jump
    // straight to the final value.
    EXPECT_GT(strip->color.a, 0.0f);
    EXPECT_LT(strip->color.a, 0.8f);
    EXPECT_FLOAT_EQ(message->color.a, strip->color.a);
    EXPECT_FLOAT_EQ(strip->color.r, 0.2f) << "only the alpha changes";

    StepSeconds(1.0);  // 0.8 at 1.2 per second: in after about 0.67 s
    EXPECT_FLOAT_EQ(strip->color.a, 0.8f);
    // About 4.5 s have now passed. The fade in ended near 0.67 s and the hold lasts until about
    // 4.67 s, so the strip must still be at full strength.
    StepSeconds(3.5);
    EXPECT_FLOAT_EQ(strip->color.a, 0.8f) << "held for 4 seconds";
    EXPECT_TRUE(strip->gameObject().activeSelf());
    // Leaving 0.8 at 3 per second takes about 0.27 s, so the strip is gone near 4.94 s, well
    // before the 5.5 s reached here.
    StepSeconds(1.0);  // out at 3 per second
    EXPECT_FALSE(strip->gameObject().activeSelf());
    EXPECT_FALSE(inventory->fadeNotification);
}

TEST_F(InventoryScreenTest, AFixedNotificationStaysUntilTheFadeOutSignal) {
    Build();
    inventory->ShowNotificationFixed("Select Dpad Button to bind item shortcut.");
    // Twice as long as a timed notification lasts from start to end, which is about 5 s.
    StepSeconds(10.0);
    EXPECT_TRUE(strip->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(strip->color.a, 0.8f);
    EXPECT_EQ(message->text(), "Select Dpad Button to bind item shortcut.");
    inventory->fader->FadeOutSignal();
    // Half a second is enough for the fade out, which takes about 0.27 s from 0.8.
    StepSeconds(0.5);
    EXPECT_FALSE(strip->gameObject().activeSelf());
    EXPECT_FALSE(inventory->fadeNotification);
}

// ---- Container header ---------------------------------------------------------------------------

TEST_F(InventoryScreenTest, TheContainerHeaderCountsTheOpenContainer) {
    Build();
    auto* capacity = Spawn("Capacity")->AddComponent<engine::Text>();
    inventory->content.ContainerCapacityText = capacity;
    // Two stored entries and a space of 5 must give "2/5" in the header.
    OpenContainer(2, 5, true);
    Step();
    EXPECT_EQ(capacity->text(), "Capacity 2/5");

    // Dropping the reference and setting the fixed flag moves the header to the fixed storage.
    // That one counts its entries and shows no limit, so three coins read as 3. The storing flag
    // is still on from OpenContainer.
    inventory->currentContainer = engine::Ref<Vorlun::Systems::ItemsContainer>();
    inventory->isContainerFixed = true;
    for (int i = 0; i < 3; ++i) inventory->FixedContainerData.emplace_back(inventory->GetItem(Coin), 1, nullptr);
    Step();
    EXPECT_EQ(capacity->text(), "Items Count: 3");
}

}  // namespace
