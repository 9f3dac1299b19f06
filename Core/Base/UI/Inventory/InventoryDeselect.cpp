#include "Core/Base/UI/Inventory/InventoryDeselect.h"

#include "Core/Base/UI/Inventory/Inventory.h"

namespace Vorlun::UI {

void InventoryDeselect::OnPointerClick(engine::PointerEventData& /*data*/) {}
void InventoryDeselect::OnCreate() {}

void InventoryDeselect::Reflect(engine::TypeBuilder<InventoryDeselect>& /*type*/) {}

}  // namespace Vorlun::UI
