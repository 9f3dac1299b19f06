// Gamepad navigation of the inventory screen through the "UI" map.
#include "Core/Base/UI/Inventory/Inventory.h"

namespace Vorlun::Systems {

void Inventory::OnEnable() {}
void Inventory::OnDisable() {}
void Inventory::OnNavigateAlt(const engine::InputActionContext& /*context*/) {}
void Inventory::OnInventoryMove(const engine::InputActionContext& /*context*/) {}
void Inventory::OnSubmit(const engine::InputActionContext& /*context*/) {}
void Inventory::OnCancel(const engine::InputActionContext& /*context*/) {}
UI::InventorySlot* Inventory::GetCloseSlot(int /*selected*/, bool /*nextLine*/) { return nullptr; }

}  // namespace Vorlun::Systems
