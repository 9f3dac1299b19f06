/*
 * Drives an inventory through its navigate, submit, cancel and move handlers and checks which
 * slot, container row or menu entry ends up selected. Make has to run before the helpers that use
 * the inventory pointer, because it is what sets it. Tests then put state straight into public
 * fields, push made-up stick vectors through Nav and read back fields such as selectedSlotID. The
 * two parameterised suites check single searches and single pushes as tables, while the longer
 * tests run sequences in which each step starts from what the last one left. The final test goes
 * through the input layer instead, to check that the stick reaches the inventory.
 */
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/UI/Inventory/ContainerItem.h"
#include "Core/Base/UI/Inventory/InventoryContex.h"
#include "Core/Base/UI/Inventory/InventoryItemData.h"
#include "Core/Base/UI/Inventory/InventorySlot.h"
#include "Core/Base/UI/Menu/MenuController.h"

#include "Engine/Input/InputActionContext.h"
#include "tests/Core/Base/Managers/Input/InputHandlerTestFixture.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace Vorlun::Systems {

// Forwards to GetCloseSlot, so that the search in the row above or below can be checked by its
// return value alone, apart from any push or selection.
struct InventoryNavigationTestAccess {
    static UI::InventorySlot* CloseSlot(Inventory& inventory, int selected, bool nextLine) {
        return inventory.GetCloseSlot(selected, nextLine);
    }
};

}  // namespace Vorlun::Systems

namespace {

using Vorlun::Systems::Inventory;
using Vorlun::Systems::InventoryNavigationTestAccess;

// An inventory of 8 slots in rows of 4, every slot's item a plain item of its own slot number:
//   0 1 2 3
//   4 5 6 7
class InventoryNavigationTest : public InputHandlerTest {
protected:
    // Puts one item into each slot of occupied, then marks the widgets of unselectable; a slot may
    // be in both sets. The pointer returned is also kept in the fixture, and Nav, Select and the
    // other helpers dereference it unchecked, so they need a Make before them.
    Inventory* Make(const std::set<int>& occupied, const std::set<int>& unselectable = {}) {
        inventory = testinv::AddInventory(*Spawn("Inventory"), testinv::Database({{7}}), 8, 4);
        for (int slot : occupied) inventory->AddItemToSlot(slot, slot, 1);
        Step();  // past its start and the first frame's closing reset, which clear the flags
        for (int slot : unselectable) Widget(slot)->isSelectable = false;
        return inventory;
    }

    // Wraps a stick position the way a handler receives it. Positive y is up and negative y is
    // down, so {0, 1} takes slot 5 to slot 1.
    static engine::InputActionContext Push(float x, float y) {
        engine::InputActionContext context;
        context.value = engine::InputValue::Vector({x, y});
        return context;
    }
    // Calls the handler directly, so the result can be checked at once, with no frame step and no
    // input map involved.
    void Nav(float x, float y) { inventory->OnNavigateAlt(Push(x, y)); }
    void Submit() { inventory->OnSubmit({}); }
    void Cancel() { inventory->OnCancel({}); }
    void MoveItem() { inventory->OnInventoryMove({}); }
    // The index is not checked, so slot has to be 0 to 7; a -1 would become a huge index in the
    // cast.
    Vorlun::UI::InventorySlot* Widget(int slot) const { return inventory->Slots[static_cast<size_t>(slot)].widget.Get(); }
    void Select(int slot) { Widget(slot)->Select(); }

    // Two rows of an open fixed storage.
    void OpenStorageWithRows(int count = 2) {
        inventory->isContainerFixed = true;
        // Rows are appended, so a second call in one test adds to the earlier rows and Row(0)
        // stays the first one ever made.
        for (int i = 0; i < count; ++i) {
            auto* row = Spawn("Row " + std::to_string(i))->AddComponent<Vorlun::UI::ContainerItem>();
            row->inventory = inventory;
            inventory->ContainterItemsCache.emplace_back(row);
        }
    }
    Vorlun::UI::ContainerItem* Row(int i) const { return inventory->ContainterItemsCache[static_cast<size_t>(i)].Get(); }

    // The panel is shown by a game manager the test holds.
    Vorlun::Systems::Vorlun_GameManager* WithManager() {
        // The manager is only a holder of state here: its object is inactive before the components
        // go on, and tests set isPaused and the menu's optionsShown by hand. Call this after Make,
        // as it writes its pointers into the inventory.
        auto* object = Spawn("GameManager");
        object->SetActive(false);
        auto* manager = object->AddComponent<Vorlun::Systems::Vorlun_GameManager>();
        manager->isInventoryShown = true;
        inventory->gameManager = manager;
        auto* menu = object->AddComponent<MenuController>();
        inventory->menuController = menu;
        return manager;
    }

    Inventory* inventory = nullptr;
};

// ---- The slot above or below --------------------------------------------------------------------

struct CloseCase {
    const char* name;
    int from;
    // With rows of 4, true looks in the row of from + 4 and false in the row of from - 4.
    bool down;
    std::set<int> occupied;
    std::set<int> unselectable;
    int expected;  // -1: none
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the bytes of the struct. It has to stay in the namespace of the struct for that.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so only WithParamInterface is added;
// TestWithParam would bring in Test a second time and make the base ambiguous.
class CloseSlotCases : public InventoryNavigationTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseSlotCases, PicksTheSlotAboveOrBelowOrTheNearestInItsRow) {
    const CloseCase& c = GetParam();
    Make(c.occupied, c.unselectable);
    Vorlun::UI::InventorySlot* found = InventoryNavigationTestAccess::CloseSlot(*inventory, c.from, c.down);
    EXPECT_EQ(found ? found->slotID : -1, c.expected);
}

// The slot straight above or below wins if it holds an item, even an unselectable one. Otherwise
// the nearest selectable item in that row is taken. From 6 the column is 2, so slot 3 at distance
// 1 beats slot 0 at distance 2; from 5 the column is 1, slots 0 and 2 are both at distance 1, and
// the left one wins.
INSTANTIATE_TEST_SUITE_P(
    Navigation, CloseSlotCases,
    ::testing::Values(CloseCase{"tie of one column goes left", 5, false, {0, 2, 5}, {}, 0},
                      CloseCase{"only the far end of the row", 5, false, {3, 5}, {}, 3},
                      CloseCase{"nearer right beats farther left", 6, false, {0, 3, 6}, {}, 3},
                      CloseCase{"the slot straight above even when not selectable", 5, false, {0, 1, 5}, {1}, 1},
                      CloseCase{"unselectable neighbours are skipped", 5, false, {0, 2, 3, 5}, {0, 2}, 3},
                      CloseCase{"down into the next row", 1, true, {1, 7}, {}, 7},
                      CloseCase{"nothing in the row", 5, false, {5}, {}, -1},
                      CloseCase{"above the first row", 1, false, {0, 1}, {}, -1},
                      CloseCase{"below the last row", 5, true, {1, 5}, {}, -1}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Moving the selection across the grid --------------------------------------------------------

struct GridCase {
    const char* name;
    std::set<int> occupied;
    std::set<int> unselectable;
    int selected;  // -1: none
    float x, y;
    int expected;  // the selected slot afterwards
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class GridCases : public InventoryNavigationTest, public ::testing::WithParamInterface<GridCase> {};

// No storage is opened, so a push off the left edge has nowhere to go and isNavContainer must stay
// false in every case. For a selected of -1 nothing is selected first, which makes the push a
// first push.
TEST_P(GridCases, MovesTheSelection) {
    const GridCase& c = GetParam();
    Make(c.occupied, c.unselectable);
    if (c.selected >= 0) Select(c.selected);
    Nav(c.x, c.y);
    EXPECT_EQ(inventory->selectedSlotID, c.expected);
    EXPECT_FALSE(inventory->isNavContainer);
}

// Sideways pushes run through the slot numbers across row ends: from 1 to the right, 2 is
// unselectable and 3, 4 and 5 are empty, so 6 is next. Each axis is judged separately: {0.9, 0.3}
// acts as a plain push to the right, while {0.3, 0} is too weak to move at all. A first push only
// picks the first occupied slot, so its downward direction does not matter.
INSTANTIATE_TEST_SUITE_P(
    Navigation, GridCases,
    ::testing::Values(GridCase{"right skips empty and unselectable slots", {1, 2, 6}, {2}, 1, 1, 0, 6},
                      GridCase{"right from the last occupied slot", {1, 6}, {}, 6, 1, 0, 6},
                      GridCase{"left goes back", {1, 2, 6}, {}, 6, -1, 0, 2},
                      GridCase{"left from slot 0 without a container", {0, 3}, {}, 0, -1, 0, 0},
                      GridCase{"up", {1, 5}, {}, 5, 0, 1, 1},
                      GridCase{"down", {1, 5}, {}, 1, 0, -1, 5},
                      GridCase{"diagonal does nothing", {1, 2, 6}, {}, 1, 1, 1, 1},
                      GridCase{"stick drift off the axis counts as 0", {1, 2}, {}, 1, 0.9f, 0.3f, 2},
                      GridCase{"a slight push is no move", {1, 2}, {}, 1, 0.3f, 0, 1},
                      GridCase{"first push selects the first occupied slot", {3, 6}, {}, -1, 0, -1, 3},
                      GridCase{"a push inside the dead zone selects nothing", {3, 6}, {}, -1, 0.2f, 0.2f, -1}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(InventoryNavigationTest, NothingMovesWhileNavigationIsDisabled) {
    // Slot 2 is occupied so that the push to the right would have a target if the flag were
    // ignored.
    Make({1, 2});
    Select(1);
    inventory->isNavDisabled = true;
    Nav(1, 0);
    MoveItem();
    Submit();
    EXPECT_EQ(inventory->selectedSlotID, 1);
    EXPECT_FALSE(inventory->itemToMove.Get());
    EXPECT_FALSE(inventory->isContexVisible);
}

// ---- Container rows -----------------------------------------------------------------------------

TEST_F(InventoryNavigationTest, LeftOfTheGridEntersTheRowsWhichWrapAndRightReturns) {
    Make({2, 5});
    OpenStorageWithRows();
    Select(2);

    Nav(-1, 0);  // slots 0 and 1 are empty: the search runs off the grid into the rows
    EXPECT_TRUE(inventory->isNavContainer);
    EXPECT_EQ(inventory->selectedCoItem.Get(), Row(0));
    EXPECT_EQ(inventory->selectedSlotID, -1) << "the grid's selection is reset";

    Nav(0, -1);
    EXPECT_EQ(inventory->selectedCoItem.Get(), Row(1));
    Nav(0, -1);
    EXPECT_EQ(inventory->selectedCoItem.Get(), Row(0)) << "after the last row comes the first";
    Nav(0, 1);
    EXPECT_EQ(inventory->selectedCoItem.Get(), Row(1)) << "before the first row comes the last";
    // Row(1) is the last of the two, so this move down wraps to Row(0). In the grid a diagonal is
    // ignored instead.
    Nav(0.7f, -0.7f);
    EXPECT_EQ(inventory->selectedCoItem.Get(), Row(0)) << "in the rows a diagonal down moves down";

    Nav(1, 0);
    EXPECT_FALSE(inventory->isNavContainer);
    EXPECT_EQ(inventory->selectedCoItem.Get(), nullptr);
    EXPECT_EQ(inventory->selectedSlotID, 2) << "the first occupied slot";
}

TEST_F(InventoryNavigationTest, FirstPushEntersTheRowsWhenLeftOrWhenTheInventoryIsEmpty) {
    Make({});
    Nav(1, 0);
    EXPECT_FALSE(inventory->isNavContainer) << "no rows, nothing held";

    OpenStorageWithRows();
    // There is no item to select, so even an upward push goes to the rows.
    Nav(0, 1);
    EXPECT_TRUE(inventory->isNavContainer);
    EXPECT_EQ(inventory->selectedCoItem.Get(), Row(0));

    // With an item held, only a push to the left enters the rows.
    inventory->isNavContainer = false;
    // With the flag and the row both cleared, nothing is selected any more and the next push
    // counts as a first push again.
    inventory->selectedCoItem = engine::Ref<Vorlun::UI::ContainerItem>();
    inventory->AddItemToSlot(3, 3, 1);
    Nav(0, -1);
    EXPECT_EQ(inventory->selectedSlotID, 3);
    EXPECT_FALSE(inventory->isNavContainer);
    // Drops the selection of slot 3. Without this, the push to the left would search from 3 over
    // the empty slots 2, 1 and 0 and reach the rows that way, not as a first push.
    inventory->ResetInventory();
    Nav(-1, 0);
    EXPECT_TRUE(inventory->isNavContainer);
    EXPECT_EQ(inventory->selectedCoItem.Get(), Row(0));
}

// ---- Context menu -------------------------------------------------------------------------------

TEST_F(InventoryNavigationTest, UpAndDownMoveInTheMenuAndStopAtItsEnds) {
    Make({1});
    Select(1);
    inventory->isContexVisible = true;
    for (int i = 0; i < 3; ++i)
        inventory->InventoryContexts.emplace_back(Spawn("Button")->AddComponent<Vorlun::UI::InventoryContex>());

    // This local type hides the fixture's Step() for the rest of the test, so writing Step() below
    // would make an empty object and advance no frame.
    struct Step {
        float x, y;
        int expected;
    };
    // Up lowers the index and down raises it: the pushes give 0, 1, 2, then 2 again because the
    // menu does not wrap as the rows do. The sideways push leaves 2, and the last push up gives 1.
    const std::vector<Step> steps{{0, 1, 0}, {0, -1, 1}, {0, -1, 2}, {0, -1, 2}, {1, -1, 2}, {1, 0, 2}, {0, 1, 1}};
    for (size_t i = 0; i < steps.size(); ++i) {
        Nav(steps[i].x, steps[i].y);
        EXPECT_EQ(inventory->selectedContex, steps[i].expected) << "step " << i;
    }
    EXPECT_EQ(inventory->selectedSlotID, 1) << "the grid's selection stays";
}

// ---- Gamepad move -------------------------------------------------------------------------------

TEST_F(InventoryNavigationTest, AMoveCarriesTheItemUntilSubmit) {
    Make({1, 3});
    Select(1);
    MoveItem();
    // Kept because itemToMove is cleared when the move ends, while isMoving still has to be
    // checked on the same widget afterwards.
    Vorlun::UI::InventoryItemData* moving = inventory->itemToMove.Get();
    ASSERT_NE(moving, nullptr);
    EXPECT_EQ(moving->itemID(), 1);
    EXPECT_TRUE(moving->isMoving);
    // During a move every slot is told about it, and only the slot holding the moving item stays
    // selectable.
    for (int s = 0; s < 8; ++s) {
        EXPECT_TRUE(Widget(s)->itemIsMoving) << s;
        EXPECT_EQ(Widget(s)->isSelectable, s == 1) << s;
    }

    MoveItem();  // already moving
    EXPECT_EQ(inventory->itemToMove.Get(), moving);

    Nav(0, 1);  // up from the first row
    EXPECT_EQ(moving->slotID(), 1);
    // A move goes one slot at a time and does not skip empty slots as plain navigation does: the
    // item goes from 1 to 2, to 3, where item 3 drops back into 2, and then down a row to 7.
    Nav(1, 0);
    EXPECT_EQ(moving->slotID(), 2);
    Nav(1, 0);  // onto item 3: the two swap
    EXPECT_EQ(moving->slotID(), 3);
    EXPECT_EQ(inventory->Slots[2].itemData->itemID, 3);
    Nav(0, -1);
    EXPECT_EQ(moving->slotID(), 7);
    Nav(1, 0);  // past the last slot
    EXPECT_EQ(moving->slotID(), 7);
    EXPECT_EQ(inventory->selectedSlotID, 7);

    Submit();
    EXPECT_EQ(inventory->itemToMove.Get(), nullptr);
    EXPECT_FALSE(moving->isMoving);
    EXPECT_EQ(inventory->Slots[7].itemData->itemID, 1) << "the item stays where it was moved";
    EXPECT_EQ(inventory->selectedSlotID, 7);
    EXPECT_TRUE(Widget(7)->isSelected);
    for (int s = 0; s < 8; ++s) {
        EXPECT_TRUE(Widget(s)->isSelectable) << s;
        EXPECT_FALSE(Widget(s)->itemIsMoving) << s;
    }
}

TEST_F(InventoryNavigationTest, AMoveDoesNotStartWithoutASelectedSlotOrWithItsMenuOpen) {
    Make({1});
    MoveItem();
    EXPECT_EQ(inventory->itemToMove.Get(), nullptr) << "no slot selected";

    Select(1);
    Submit();  // opens the slot's menu
    // Stops the test if the menu did not open, since the null check below would then say nothing
    // about an open menu.
    ASSERT_TRUE(Widget(1)->contexVisible);
    MoveItem();
    EXPECT_EQ(inventory->itemToMove.Get(), nullptr) << "menu open";
}

TEST_F(InventoryNavigationTest, SubmitOnASelectedSlotOpensItsMenu) {
    Make({1, 2});
    Select(2);
    Submit();
    EXPECT_TRUE(inventory->isContexVisible);
    EXPECT_TRUE(Widget(2)->contexVisible);
    // With a menu open, the other slots cannot be selected; closing it has to give that back.
    EXPECT_FALSE(Widget(1)->isSelectable);
}

// ---- Cancel -------------------------------------------------------------------------------------

TEST_F(InventoryNavigationTest, CancelClosesTheMenuFirstAndThenThePanel) {
    Make({1});
    auto* manager = WithManager();
    // Set so that the two cancels can be told apart: closing the menu must leave it true, and
    // closing the panel must clear it.
    inventory->isContainerFixed = true;
    Select(1);
    Submit();
    ASSERT_TRUE(inventory->isContexVisible);

    Cancel();
    EXPECT_FALSE(inventory->isContexVisible);
    EXPECT_FALSE(Widget(1)->contexVisible);
    EXPECT_TRUE(manager->isInventoryShown);
    EXPECT_TRUE(inventory->isContainerFixed);
    EXPECT_EQ(inventory->selectedSlotID, 1) << "the selected slot stays selected";
    for (int s = 0; s < 8; ++s) EXPECT_TRUE(Widget(s)->isSelectable) << s;

    Cancel();
    EXPECT_FALSE(manager->isInventoryShown);
    EXPECT_FALSE(inventory->isContainerFixed);
}

TEST_F(InventoryNavigationTest, CancelLeavesAMoveWithTheItemWhereItWasMoved) {
    Make({1});
    auto* manager = WithManager();
    Select(1);
    MoveItem();
    Vorlun::UI::InventoryItemData* moving = inventory->itemToMove.Get();
    Nav(1, 0);

    Cancel();
    EXPECT_TRUE(manager->isInventoryShown);
    EXPECT_EQ(inventory->itemToMove.Get(), nullptr);
    // The item is not sent back to slot 1: Cancel ends the move where it stands, as Submit does,
    // and leaves the panel open. The assertion also guards the dereference on the next line.
    ASSERT_NE(inventory->Slots[2].itemData, nullptr);
    EXPECT_EQ(inventory->Slots[2].itemData->itemID, 1);
    EXPECT_EQ(inventory->selectedSlotID, 2);
    EXPECT_FALSE(moving->isMoving) << "no move is left in progress";
    for (int s = 0; s < 8; ++s) {
        EXPECT_TRUE(Widget(s)->isSelectable) << s;
        EXPECT_FALSE(Widget(s)->itemIsMoving) << s;
    }
}

TEST_F(InventoryNavigationTest, CancelLeavesBindingModeWithoutClosing) {
    Make({1});
    auto* manager = WithManager();
    // All four fields of the binding mode are filled, so that each reset by Cancel can be seen.
    inventory->isShortcutBind = true;
    inventory->isBindPressed = true;
    inventory->bindControl = "Shortcut1";
    inventory->selectedBind = 1;

    Cancel();
    EXPECT_TRUE(manager->isInventoryShown);
    EXPECT_FALSE(inventory->isShortcutBind);
    EXPECT_FALSE(inventory->isBindPressed);
    EXPECT_EQ(inventory->bindControl, "");
    EXPECT_EQ(inventory->selectedBind, -1);
}

TEST_F(InventoryNavigationTest, CancelDoesNothingWhilePausedOrWhileThePauseMenuShowsOptions) {
    Make({1});
    auto* manager = WithManager();
    manager->isPaused = true;
    Cancel();
    EXPECT_TRUE(manager->isInventoryShown);

    manager->isPaused = false;
    inventory->menuController->optionsShown = true;
    Cancel();
    EXPECT_TRUE(manager->isInventoryShown);

    // With both flags down the same call closes the panel, which shows that it was the flags that
    // held back the two cancels before.
    inventory->menuController->optionsShown = false;
    Cancel();
    EXPECT_FALSE(manager->isInventoryShown);
}

// ---- Listening to the "UI" map ------------------------------------------------------------------

TEST_F(InventoryNavigationTest, TheStickDrivesTheInventoryOnlyWhileItIsEnabled) {
    ReadyFacade();
    Make({2});
    // Sets the control itself rather than calling Nav, so the frame step is needed to carry the
    // value to the handler.
    engine::Input().SetControl("<Gamepad>/rightStick", engine::Vector2{1, 0});
    Step();
    EXPECT_EQ(inventory->selectedSlotID, 2);

    // The stick is centred for a frame first, so that the next push is a new change of value and
    // not one still held. The reset then brings the selection back to -1, where a push that got
    // through would show.
    engine::Input().SetControl("<Gamepad>/rightStick", engine::Vector2{0, 0});
    Step();
    inventory->ResetInventory();
    inventory->SetEnabled(false);
    engine::Input().SetControl("<Gamepad>/rightStick", engine::Vector2{1, 0});
    Step();
    EXPECT_EQ(inventory->selectedSlotID, -1);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
