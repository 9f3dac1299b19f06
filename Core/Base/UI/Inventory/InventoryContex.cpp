#include "Core/Base/UI/Inventory/InventoryContex.h"

#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/UI/Image.h"

namespace Vorlun::UI {

void InventoryContex::Select() {}
void InventoryContex::Deselect() {}
void InventoryContex::Click() {}
void InventoryContex::OnPointerEnter(engine::PointerEventData& /*data*/) {}
void InventoryContex::OnPointerExit(engine::PointerEventData& /*data*/) {}
void InventoryContex::OnPointerDown(engine::PointerEventData& /*data*/) {}
void InventoryContex::OnPointerUp(engine::PointerEventData& /*data*/) {}
void InventoryContex::OnCreate() {}
void InventoryContex::OnDisable() {}

void InventoryContex::Reflect(engine::TypeBuilder<InventoryContex>& type) {
    type.Field("ContexImage", &InventoryContex::ContexImage);
    type.Field("OnSelect", &InventoryContex::OnSelect);
}

}  // namespace Vorlun::UI
