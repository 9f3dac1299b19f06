#include "Core/Base/UI/Inventory/InventorySlot.h"

#include "Core/Base/UI/Inventory/InventoryItemData.h"

#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace Vorlun::UI {

Systems::Inventory::Stack* InventorySlot::stack() const {
    Systems::Inventory* inv = inventory.Get();
    if (!inv || slotID < 0 || slotID >= static_cast<int>(inv->Slots.size())) return nullptr;
    return inv->Slots[static_cast<size_t>(slotID)].itemData.get();
}

std::shared_ptr<Systems::Item> InventorySlot::slotItem() const {
    const Systems::Inventory::Stack* s = stack();
    return s ? s->item : nullptr;
}

InventoryItemData* InventorySlot::itemData() const {
    const Systems::Inventory::Stack* s = stack();
    return s ? s->widget.Get() : nullptr;
}

void InventorySlot::Select() {}
void InventorySlot::ShowContext() {}
void InventorySlot::CombineSelect() {}
void InventorySlot::PutItem(engine::GameObject* /*obj*/) {}
void InventorySlot::OnDrop(engine::PointerEventData& /*data*/) {}
void InventorySlot::OnPointerDown(engine::PointerEventData& /*data*/) {}
void InventorySlot::OnPointerUp(engine::PointerEventData& /*data*/) {}
void InventorySlot::OnFrame() {}

void InventorySlot::Reflect(engine::TypeBuilder<InventorySlot>& type) {
    type.Field("slotID", &InventorySlot::slotID);
    type.Field("SlotBackground", &InventorySlot::SlotBackground);
    type.Field("SlotFrame", &InventorySlot::SlotFrame);
    type.Field("ItemAmount", &InventorySlot::ItemAmount);
}

}  // namespace Vorlun::UI
