// Gamepad navigation of the inventory screen through the "UI" map.
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/UI/Inventory/ContainerItem.h"
#include "Core/Base/UI/Inventory/InventoryContex.h"
#include "Core/Base/UI/Inventory/InventoryItemData.h"
#include "Core/Base/UI/Inventory/InventorySlot.h"
#include "Core/Base/UI/Inventory/ItemsContainer.h"
#include "Core/Base/UI/Menu/MenuController.h"
#include "Core/Helpers/Fader.h"

#include "Engine/Input/InputActionContext.h"
#include "Engine/UI/EventSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Vorlun::Systems {

namespace {

using Kestrane::Input::InputHandler;

// The order must match the handlers table in OnEnable, as both are read with the same index.
constexpr std::array<const char*, 4> UiActions{"NavigateAlt", "MoveInvItem", "Submit", "Cancel"};

// A stick drives one discrete move per push: a component counts only past half deflection, so
// drift and the off-axis wobble of a push along one axis read as 0 for the exact tests below.
// Keyboard composites give 1 or 0.707 and pass unchanged.
constexpr float NavDeadZone = 0.5f;

// A value of 0.49 becomes 0, while 0.5 and -0.5 pass unchanged.
float DeadZoned(float v) { return std::fabs(v) < NavDeadZone ? 0.0f : v; }

}  // namespace

// Subscribes the four handlers to their "UI" actions and remembers which InputHandler they were
// taken from. Without an InputHandler nothing is subscribed.
void Inventory::OnEnable() {
    if (!InputHandler::HasReference()) return;
    InputHandler* facade = InputHandler::Reference.Get();
    if (!facade) return;
    using Handler = void (Inventory::*)(const engine::InputActionContext&);
    constexpr std::array<Handler, 4> handlers{&Inventory::OnNavigateAlt, &Inventory::OnInventoryMove,
                                              &Inventory::OnSubmit, &Inventory::OnCancel};
    // Zero marks an action with no subscription, which OnDisable skips.
    uiListeners_.assign(UiActions.size(), 0);
    engine::Ref<Inventory> self(this);
    for (size_t i = 0; i < UiActions.size(); ++i) {
        engine::InputAction* action = InputHandler::GetInputAction(UiActions[i], "UI");
        if (!action) continue;
        const Handler handler = handlers[i];
        // The callback holds a Ref rather than a raw this pointer, so a call arriving after the
        // inventory is gone does nothing.
        uiListeners_[i] = action->SubscribePerformed([self, handler](const engine::InputActionContext& context) {
            if (Inventory* inventory = self.Get()) (inventory->*handler)(context);
        });
    }
    uiFacade_ = facade;
}

void Inventory::OnDisable() {
    // Listener ids belong to the actions of the InputHandler they came from. If another one has
    // taken its place, the ids are dropped without being used on its actions.
    const bool sameFacade =
        uiFacade_.Get() && InputHandler::HasReference() && InputHandler::Reference.Get() == uiFacade_.Get();
    if (sameFacade) {
        for (size_t i = 0; i < uiListeners_.size() && i < UiActions.size(); ++i) {
            if (!uiListeners_[i]) continue;
            if (engine::InputAction* action = InputHandler::GetInputAction(UiActions[i], "UI"))
                action->Unsubscribe(uiListeners_[i]);
        }
    }
    uiListeners_.clear();
    uiFacade_ = engine::Ref<engine::Component>();
}

namespace {

// Highlights a row and records it as selectedCoItem, which OnSubmit acts on. A null row leaves the
// old selection.
void SelectRow(Inventory& inv, UI::ContainerItem* row) {
    if (!row) return;
    row->Select();
    inv.selectedCoItem = row;
}

void DeselectRow(Inventory& inv) {
    if (UI::ContainerItem* row = inv.selectedCoItem.Get()) row->Deselect();
    inv.selectedCoItem = engine::Ref<UI::ContainerItem>();
}

// Moves the highlight without wrapping: with four buttons, index 4 stays at 3 and -1 stays at 0.
// The old button is deselected first, so at either end the same button is selected again and
// remains lit.
void SelectContex(Inventory& inv, int index) {
    const int count = static_cast<int>(inv.InventoryContexts.size());
    if (count == 0) return;
    if (inv.selectedContex >= 0 && inv.selectedContex < count)
        if (UI::InventoryContex* current = inv.InventoryContexts[static_cast<size_t>(inv.selectedContex)].Get())
            current->Deselect();
    inv.selectedContex = std::clamp(index, 0, count - 1);
    if (UI::InventoryContex* next = inv.InventoryContexts[static_cast<size_t>(inv.selectedContex)].Get()) next->Select();
}

}  // namespace

// Turns one push into one move. The modes are tested in a fixed order, and the first that applies
// consumes the push: container rows, nothing selected, context menu, item being moved, then plain
// slot selection. A diagonal push past the dead zone on both axes matches none of the exact
// single-axis tests.
void Inventory::OnNavigateAlt(const engine::InputActionContext& context) {
    if (isNavDisabled) return;
    const engine::Vector2 raw = context.ReadVector2();
    const float x = DeadZoned(raw.x);
    const float y = DeadZoned(raw.y);
    const int rows = static_cast<int>(ContainterItemsCache.size());
    const bool containerOpen = currentContainer.Get() || isContainerFixed;
    auto firstRow = [&] { return rows > 0 ? ContainterItemsCache.front().Get() : nullptr; };
    auto selectFirstSlot = [&] {
        if (Slot* first = FirstPopulatedSlot())
            if (UI::InventorySlot* widget = first->widget.Get()) widget->Select();
    };

    if (isNavContainer) {
        UI::ContainerItem* selected = selectedCoItem.Get();
        // Right leaves the rows for the grid, but only if the inventory holds an item to land on.
        if (x > 0 && y == 0 && AnyItemInventroy()) {
            DeselectRow(*this);
            selectFirstSlot();
            isNavContainer = false;
        } else if (y != 0 && selected && rows > 0) {
            auto it = std::find_if(ContainterItemsCache.begin(), ContainterItemsCache.end(),
                                   [&](const engine::Ref<UI::ContainerItem>& r) { return r.Get() == selected; });
            const int index = it == ContainterItemsCache.end() ? -1 : static_cast<int>(it - ContainterItemsCache.begin());
            // Rows wrap around: of three rows, down from 2 goes to 0 and up from 0 goes to 2. A
            // row not found has index -1, so down starts at the first row and up at the last.
            const int next = y < 0 ? (index + 1) % rows : (index <= 0 ? rows - 1 : index - 1);
            DeselectRow(*this);
            SelectRow(*this, ContainterItemsCache[static_cast<size_t>(next)].Get());
        }
        return;
    }

    // With no slot selected, the first push only picks a starting point. Left prefers an open
    // container's first row; otherwise the first filled slot is chosen, and the rows come last,
    // when the inventory is empty.
    if (selectedSlotID < 0 && std::sqrt(x * x + y * y) > 0) {
        if (x < 0 && containerOpen && rows > 0) {
            isNavContainer = true;
            SelectRow(*this, firstRow());
        } else if (AnyItemInventroy()) {
            selectFirstSlot();
        } else if (rows > 0) {
            isNavContainer = true;
            SelectRow(*this, firstRow());
        }
        return;
    }

    // While the menu is open, horizontal pushes are swallowed so that the slot selection behind it
    // cannot change.
    if (isContexVisible) {
        if (x == 0 && y > 0) SelectContex(*this, selectedContex - 1);
        else if (x == 0 && y < 0) SelectContex(*this, selectedContex + 1);
        return;
    }

    const int count = static_cast<int>(Slots.size());
    const int inRow = settings.SlotsInRow;
    // Moves the carried item by one slot or one line. With four slots in a row, slot 5 goes up to
    // 1 and down to 9, and right from 3 continues at 4 on the next line. Targets outside the grid
    // are ignored.
    if (UI::InventoryItemData* moving = itemToMove.Get()) {
        const int from = moving->slotID();
        int target = -1;
        if (x > 0 && y == 0) target = from + 1;
        else if (x < 0 && y == 0) target = from - 1;
        else if (x == 0 && y > 0) target = from - inRow;
        else if (x == 0 && y < 0) target = from + inRow;
        if (target >= 0 && target < count)
            if (UI::InventorySlot* slot = SlotWidget(target)) slot->PutItem(&moving->gameObject());
        return;
    }

    if (!ValidSlot(selectedSlotID)) return;
    const int selected = selectedSlotID;
    // A slot can be landed on only if it has a widget, is selectable and holds a stack, so empty
    // slots are stepped over.
    auto selectable = [&](int i) {
        const UI::InventorySlot* slot = SlotWidget(i);
        return slot && slot->isSelectable && Slots[static_cast<size_t>(i)].itemData;
    };
    if (x > 0 && y == 0) {
        // The scan runs by slot index, so it carries on past the end of a line into the next one.
        for (int i = selected + 1; i < count; ++i)
            if (selectable(i)) {
                SlotWidget(i)->Select();
                return;
            }
    } else if (x < 0 && y == 0) {
        for (int i = selected - 1; i >= 0; --i)
            if (selectable(i)) {
                SlotWidget(i)->Select();
                return;
            }
        // The container panel lies left of the grid.
        if (containerOpen && rows > 0) {
            // Reached only when no usable slot has a lower index, so left moves to the container
            // only from the first usable slot of the whole grid.
            ResetInventory();
            isNavContainer = true;
            SelectRow(*this, firstRow());
        }
    } else if (x == 0 && y != 0) {
        // Down gives a negative y, which asks for the next line.
        if (UI::InventorySlot* close = GetCloseSlot(selected, y < 0)) close->Select();
    }
}

// Picks up the selected item for moving with the gamepad. It is refused while another item is
// being moved, an item selection is running, or the slot shows its context menu.
void Inventory::OnInventoryMove(const engine::InputActionContext& /*context*/) {
    if (isNavDisabled || selectedSlotID < 0 || itemToMove.Get() || IItemSelectComponent.Get()) return;
    UI::InventorySlot* slot = SlotWidget(selectedSlotID);
    if (!slot || !slot->isSelected || !slot->isSelectable || slot->itemIsMoving || slot->contexVisible) return;
    UI::InventoryItemData* widget = slot->itemData();
    if (!widget) return;
    SetSlotsState(false, {&slot->gameObject()});
    itemToMove = widget;
    widget->isMoving = true;
    ShowNotificationFixed("Move selected item where do you want.");
    // Every slot is marked, not just the source, so OnSubmit and OnCancel must clear the mark on
    // all of them.
    for (const Slot& record : Slots)
        if (UI::InventorySlot* s = record.widget.Get()) s->itemIsMoving = true;
}

// Acts on the first of these that applies: take the selected container row, put down the item
// being moved, use the selected slot, or press the highlighted context button.
void Inventory::OnSubmit(const engine::InputActionContext& /*context*/) {
    if (isNavDisabled) return;
    if (UI::ContainerItem* row = selectedCoItem.Get()) {
        TakeBackToInventory(row);
        return;
    }
    if (UI::InventoryItemData* moving = itemToMove.Get()) {
        // The item already sits in its target slot, since each push placed it there; confirming
        // only ends the move and makes the slots usable again.
        for (const Slot& record : Slots)
            if (UI::InventorySlot* s = record.widget.Get()) {
                s->isSelectable = true;
                s->itemIsMoving = false;
            }
        if (Kestrane::Helpers::Fader* f = fader.Get()) f->FadeOutSignal();
        moving->isMoving = false;
        itemToMove = engine::Ref<UI::InventoryItemData>();
        return;
    }
    if (selectedSlotID < 0) return;
    UI::InventorySlot* slot = SlotWidget(selectedSlotID);
    // Once the slot's menu is showing, contexVisible makes this test fail, and the same button
    // press reaches the menu entry below.
    if (slot && !slot->contexVisible && !slot->itemIsMoving && slot->isSelectable && slot->isSelected) {
        if (slot->isCombineCandidate || slot->isItemSelect) slot->CombineSelect();
        else slot->ShowContext();
    } else if (isContexVisible && selectedContex >= 0 && selectedContex < static_cast<int>(InventoryContexts.size())) {
        if (UI::InventoryContex* button = InventoryContexts[static_cast<size_t>(selectedContex)].Get()) button->Click();
    }
}

// Backs out of one level at a time. During a move, an open context menu or a shortcut binding,
// only that is ended; otherwise the inventory closes. Nothing happens while the game is paused or
// the options are shown.
void Inventory::OnCancel(const engine::InputActionContext& /*context*/) {
    if (isNavDisabled) return;
    Vorlun_GameManager* manager = gameManager.Get();
    if (manager && manager->isPaused) return;
    if (MenuController* menu = menuController.Get(); menu && menu->optionsShown) return;

    UI::InventoryItemData* moving = itemToMove.Get();
    // Must be tested before the flags are reset below, or every cancel would close the inventory.
    if (!moving && !isContexVisible && !isShortcutBind) {
        if (manager) manager->ShowInventory(false);
        isContainerFixed = false;
    }

    if (engine::EventSystem* events = engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
    SetSlotsState(true);
    HideContexMenu();
    if (Kestrane::Helpers::Fader* f = fader.Get()) f->FadeOutSignal();
    isContexVisible = false;
    isShortcutBind = false;
    isBindPressed = false;
    // The item stays where it was moved; its widget is no longer moving.
    if (moving) moving->isMoving = false;
    itemToMove = engine::Ref<UI::InventoryItemData>();
    bindControl.clear();
    selectedBind = -1;
    for (const Slot& record : Slots)
        if (UI::InventorySlot* s = record.widget.Get()) {
            s->contexVisible = false;
            s->itemIsMoving = false;
            s->isSelectable = true;
        }
}

// Finds the slot to select one line up or down. The slot straight above or below is taken if it
// holds a stack; otherwise the nearest usable slot of that line is used. Null means the line is
// outside the grid or has nothing usable.
UI::InventorySlot* Inventory::GetCloseSlot(int selected, bool nextLine) {
    const int inRow = settings.SlotsInRow;
    const int target = nextLine ? selected + inRow : selected - inRow;
    if (target < 0 || target >= static_cast<int>(Slots.size())) return nullptr;
    if (Slots[static_cast<size_t>(target)].itemData) return SlotWidget(target);

    int row = 0;
    int column = 0;
    // SlotsGrid translates the target's slot index into the row and column used for measuring
    // distance.
    auto record = std::find_if(SlotsGrid.begin(), SlotsGrid.end(), [&](const SlotGrid& g) { return g.slotID == target; });
    if (record != SlotsGrid.end()) {
        row = record->row;
        column = record->column;
    }
    // The nearest usable slot of the row on each side of the target's column; left wins a tie.
    const SlotGrid* left = nullptr;
    const SlotGrid* right = nullptr;
    for (const SlotGrid& g : SlotsGrid) {
        if (g.row != row || !ValidSlot(g.slotID)) continue;
        const UI::InventorySlot* slot = SlotWidget(g.slotID);
        if (!slot || !slot->isSelectable || !Slots[static_cast<size_t>(g.slotID)].itemData) continue;
        // The left candidate keeps the largest column not past the target's, and the right one the
        // smallest column not before it.
        if (g.column <= column && (!left || g.column > left->column)) left = &g;
        if (g.column >= column && (!right || g.column < right->column)) right = &g;
    }
    const SlotGrid* found = left;
    // For target column 2, candidates at 0 and 3 are 2 and 1 away, so the right one wins. At 1 and
    // 3 the distances are equal, and the strict comparison keeps the left.
    if (right && (!left || right->column - column < column - left->column)) found = right;
    return found ? SlotWidget(found->slotID) : nullptr;
}

}  // namespace Vorlun::Systems
