// The inventory screen: per-frame state, the closing reset, the context menu, notifications.
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Core/Base/UI/Inventory/InventoryItemData.h"
#include "Core/Base/UI/Inventory/InventorySlot.h"

#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Text.h"

#include <algorithm>

namespace Vorlun::Systems {

void Inventory::OnFrame() {}
void Inventory::UpdateScreen() {}
void Inventory::ClosingReset() {}
void Inventory::ShowContexMenu(bool /*show*/, std::shared_ptr<Item> /*item*/, int /*slot*/, bool /*ctx_use*/,
                               bool /*ctx_combine*/, bool /*ctx_examine*/, bool /*ctx_drop*/, bool /*ctx_shortcut*/,
                               bool /*ctx_store*/, bool /*ctx_remove*/) {}
void Inventory::ResetInventory() {
    if (IItemSelectComponent.Get() || isShortcutBind) return;
    if (engine::EventSystem* events = engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
    ResetSlotProperties(false);
    SetSlotsState(true);
    if (selectedSlotID < 0) return;
    if (UI::InventoryItemData* moving = itemToMove.Get()) moving->isMoving = false;
    itemToMove = engine::Ref<UI::InventoryItemData>();
    if (UI::InventorySlot* slot = SlotWidget(selectedSlotID)) slot->isSelected = false;
    HideContexMenu();
    if (engine::Text* label = content.ItemLabel.Get()) label->SetText("");
    if (engine::Text* description = content.ItemDescription.Get()) description->SetText("");
    selectedSlotID = -1;
    isContexVisible = false;
}

void Inventory::ResetSlotProperties(bool exceptSelected) {
    for (const Slot& record : Slots) {
        UI::InventorySlot* slot = record.widget.Get();
        if (!slot) continue;
        slot->isSelectable = true;
        slot->isDraggable = true;
        slot->contexVisible = false;
        slot->itemIsMoving = false;
        slot->isCombineCandidate = false;
        slot->isItemSelect = false;
        if (!exceptSelected) slot->isSelected = false;
    }
}

void Inventory::SetSlotsState(bool state, const std::vector<engine::GameObject*>& except) {
    if (!state && except.empty()) return;
    for (const Slot& record : Slots) {
        UI::InventorySlot* slot = record.widget.Get();
        if (!slot) continue;
        if (state) {
            slot->isSelectable = true;
        } else if (std::find(except.begin(), except.end(), &slot->gameObject()) == except.end()) {
            slot->isSelectable = false;
        }
    }
}
void Inventory::Deselect(int /*slotID*/) {}
void Inventory::ShowNotification(const std::string& /*text*/) {}
void Inventory::ShowNotificationFixed(const std::string& /*text*/) {}

}  // namespace Vorlun::Systems
