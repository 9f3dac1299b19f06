#include "Core/Base/UI/Inventory/InventoryItemData.h"

#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace Vorlun::UI {

const std::string& InventoryItemData::shortcut() const {
    static const std::string none;
    return model ? model->shortcut : none;
}

void InventoryItemData::InitializeData() {}
void InventoryItemData::OnBeginDrag(engine::PointerEventData& /*data*/) {}
void InventoryItemData::OnDrag(engine::PointerEventData& /*data*/) {}
void InventoryItemData::OnEndDrag(engine::PointerEventData& /*data*/) {}
void InventoryItemData::OnCreate() {}
void InventoryItemData::OnStart() {}
void InventoryItemData::OnFrame() {}

void InventoryItemData::Reflect(engine::TypeBuilder<InventoryItemData>& /*type*/) {}

}  // namespace Vorlun::UI
