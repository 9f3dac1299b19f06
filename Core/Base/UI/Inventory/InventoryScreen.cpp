// The inventory screen: per-frame state, the closing reset, the context menu, notifications.
#include "Core/Base/UI/Inventory/Inventory.h"

namespace Vorlun::Systems {

void Inventory::OnFrame() {}
void Inventory::UpdateScreen() {}
void Inventory::ClosingReset() {}
void Inventory::ShowContexMenu(bool /*show*/, std::shared_ptr<Item> /*item*/, int /*slot*/, bool /*ctx_use*/,
                               bool /*ctx_combine*/, bool /*ctx_examine*/, bool /*ctx_drop*/, bool /*ctx_shortcut*/,
                               bool /*ctx_store*/, bool /*ctx_remove*/) {}
void Inventory::ResetInventory() { selectedSlotID = -1; }
void Inventory::ResetSlotProperties(bool /*exceptSelected*/) {}
void Inventory::SetSlotsState(bool /*state*/, const std::vector<engine::GameObject*>& /*except*/) {}
void Inventory::Deselect(int /*slotID*/) {}
void Inventory::ShowNotification(const std::string& /*text*/) {}
void Inventory::ShowNotificationFixed(const std::string& /*text*/) {}

}  // namespace Vorlun::Systems
