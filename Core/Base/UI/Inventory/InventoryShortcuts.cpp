// Shortcut bindings of inventory slots to actions of the "Default" map.
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/Input/InputHandlerUtility.h"
#include "Core/Base/UI/Inventory/InventoryItemData.h"
#include "Core/Base/UI/Inventory/InventorySlot.h"
#include "Core/Helpers/Fader.h"

#include "Engine/Core/Log.h"

#include <algorithm>

namespace Vorlun::Systems {

namespace {
using Kestrane::Input::InputHandler;
using Kestrane::Input::InputHandlerUtility;
}  // namespace

// Only starts the binding mode for the selected slot. The key press is picked up later by
// UpdateShortcuts, which then calls ShortcutBind.
void Inventory::BindShortcutItem() {
    if (cpSettings.ShortcutActions.empty()) {
        engine::LogError("Shortcut Bind", "ShortcutActions are Empty!");
        return;
    }
    // Freezes the grid while the player chooses a key. ResetInventory, called at the end of
    // ShortcutBind, makes the slots usable again.
    for (const Slot& record : Slots) {
        UI::InventorySlot* slot = record.widget.Get();
        if (!slot) continue;
        slot->isSelectable = false;
        slot->isDraggable = false;
        slot->isSelected = false;
        slot->contexVisible = false;
    }
    HideContexMenu();
    // The result is compared as a number because there are more than two answers: 1 and 0 each
    // choose a prompt, and with anything else the mode starts without one.
    const int gamepad = InputHandlerUtility::IsGamepadDevice(InputHandler::CurrentDevice());
    if (gamepad == 1) ShowNotificationFixed(GPShortcutBind);
    else if (gamepad == 0) ShowNotificationFixed(KBShortcutBind);
    isShortcutBind = true;
    // Remembers which slot the mode was started for. UpdateShortcuts goes on with the binding only
    // while this is still the selected slot.
    selectedBind = selectedSlotID;
}

// Keeps the list and the stacks in agreement: a slot has at most one shortcut, a control belongs
// to at most one slot, and the stack carries the same control name as its entry in the list. Any
// change here has to update both sides.
void Inventory::ShortcutBind(int itemID, int slotID, const std::string& control) {
    // The binding writes the slot's stack, and the save stores the item in it.
    Stack* target = ItemDataOfSlot(slotID);
    if (!target) {
        engine::LogError("Shortcut Bind", "Slot " + std::to_string(slotID) + " holds no item; shortcut \"" + control +
                                              "\" is not bound.");
        return;
    }
    // A mismatch is only reported. The stack in the slot decides what is bound, not the ID passed
    // in.
    if (target->itemID != itemID)
        engine::LogError("Shortcut Bind", "Slot " + std::to_string(slotID) + " holds item " +
                                              std::to_string(target->itemID) + ", not " + std::to_string(itemID) +
                                              "; the shortcut is bound to the item in the slot.");

    auto bySlot = std::find_if(Shortcuts.begin(), Shortcuts.end(), [&](const ShortcutModel& s) { return s.slot == slotID; });
    auto byControl =
        std::find_if(Shortcuts.begin(), Shortcuts.end(), [&](const ShortcutModel& s) { return s.shortcut == control; });

    // Neither the slot nor the control is in use, so this is the only case that adds an entry. The
    // others reuse existing ones.
    if (bySlot == Shortcuts.end() && byControl == Shortcuts.end()) {
        Shortcuts.emplace_back(target->item, slotID, control);
        target->shortcut = control;
    } else if (bySlot != Shortcuts.end()) {
        // Both are in use by different entries, so they trade controls. If slot 2 has A and slot 5
        // has B, binding B to slot 2 gives slot 5 the A. This has to happen before
        // bySlot->shortcut is overwritten below, or A would be lost.
        if (byControl != Shortcuts.end() && byControl != bySlot) {
            byControl->shortcut = bySlot->shortcut;
            if (Stack* other = ItemDataOfSlot(byControl->slot)) {
                other->shortcut = bySlot->shortcut;
                byControl->item = other->item;
            }
        }
        bySlot->shortcut = control;
        bySlot->item = target->item;
        target->shortcut = control;
    } else {
        // The control moves from its old slot to one that had none. The old stack loses its mark,
        // and the entry is redirected instead of adding a second one for the same control.
        if (Stack* old = ItemDataOfSlot(byControl->slot)) old->shortcut.clear();
        target->shortcut = control;
        byControl->slot = slotID;
        byControl->item = target->item;
    }

    // Must come before ResetInventory, which does nothing while a binding is in progress.
    isShortcutBind = false;
    if (Kestrane::Helpers::Fader* f = fader.Get()) f->FadeOutSignal();
    ResetInventory();
}

// Called by PutItem when a stack changes slots. The stack carries its control name along, so only
// the slot number in the list needs to follow.
void Inventory::UpdateShortcut(const std::string& control, int newSlotID) {
    for (ShortcutModel& binding : Shortcuts)
        if (binding.shortcut == control) binding.slot = newSlotID;
}

// Binds the first free control to the item and returns its name, or an empty string if nothing was
// bound. With actions A, B and C and A taken, the item gets B.
std::string Inventory::AutoBindShortcut(int slotID, int itemID) {
    std::shared_ptr<Item> item = GetItem(itemID);
    const bool bindable = item && item->Toggles && item->Toggles->canBindShortcut && item->Toggles->isUsable;
    if (!IsItemInSlot(slotID, itemID) || !bindable) {
        engine::LogError("AutoBind", "Cannot bind shortcut!");
        return {};
    }
    if (cpSettings.ShortcutActions.empty()) {
        engine::LogError("AutoBind", "ShortcutActions are Empty!");
        return {};
    }
    std::vector<std::string> free;
    for (const std::string& name : cpSettings.ShortcutActions) {
        // The search stops at the first name missing from the control scheme, but free names found
        // before it still count.
        if (!InputHandler::IsActionExist(name, "Default")) {
            engine::LogError("AutoBind", "Shortcut (" + name + ") does not exist in control scheme!");
            break;
        }
        const bool used =
            std::any_of(Shortcuts.begin(), Shortcuts.end(), [&](const ShortcutModel& s) { return s.shortcut == name; });
        if (!used) free.push_back(name);
    }
    // All controls being taken is a normal outcome, so it returns empty without logging an error.
    if (free.empty()) return {};
    ShortcutBind(itemID, slotID, free.front());
    return free.front();
}

// Works in one of two modes each frame: either it waits for the key of a pending binding, or it
// lets the bound keys use their items. The first mode returns early, so no item is used while a
// key is being chosen.
void Inventory::UpdateShortcuts() {
    if (isShortcutBind && selectedBind >= 0 && selectedBind == selectedSlotID && InputHandler::InputIsInitialized()) {
        const std::string pressed = IsSpecificActionPressed(cpSettings.ShortcutActions);
        // First step of the binding: the press is only stored in bindControl. The branch below
        // applies it on the next pass.
        if (!pressed.empty() && bindControl.empty()) {
            bindControl = pressed;
            isBindPressed = true;
        } else if (!bindControl.empty()) {
            // Applied a frame after the press, so the press itself never reaches the use below.
            if (const Stack* stack = ItemDataOfSlot(selectedSlotID)) ShortcutBind(stack->itemID, stack->slotID, bindControl);
            bindControl.clear();
            isBindPressed = false;
        }
        return;
    }
    if (preventUse) return;

    // While an item is dragged or moved its slot may be about to change, so the shortcuts wait.
    if (!Shortcuts.empty() && !isDragging && !itemToMove.Get()) {
        // By index: a use may add an item that binds a new shortcut.
        for (size_t i = 0; i < Shortcuts.size(); ++i) {
            const int slot = Shortcuts[i].slot;
            // The slot has been emptied, so its binding is dropped. The erase shifts the later
            // entries, which is why the loop stops here; the remaining shortcuts are read again
            // next frame.
            if (!ItemDataOfSlot(slot)) {
                Shortcuts.erase(Shortcuts.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
            if (InputHandler::ReadButtonOnce(*this, Shortcuts[i].shortcut, "Default")) UseItem(slot);
        }
    }
    // Reached only when no binding is under way and use is allowed, so anything left of an
    // abandoned binding is cleared here.
    isShortcutBind = false;
    selectedBind = -1;
}

// Returns a name only when exactly one of the actions was pressed this frame. Two at once give an
// empty string, as it would be unclear which one was meant.
std::string Inventory::IsSpecificActionPressed(const std::vector<std::string>& specificActions) {
    std::string pressed;
    int count = 0;
    // Every action is read, so each press is latched this frame even when two come together.
    for (const std::string& action : specificActions) {
        if (!InputHandler::ReadButtonOnce(*this, action, "Default")) continue;
        pressed = action;
        ++count;
    }
    return count == 1 ? pressed : std::string();
}

}  // namespace Vorlun::Systems
