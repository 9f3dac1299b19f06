#include "Core/Base/UI/Inventory/InventoryDeselect.h"

#include "Core/Base/UI/Inventory/Inventory.h"

#include "Root/Common/TransformHelper.h"

namespace Vorlun::UI {

void InventoryDeselect::OnCreate() {
    engine::Transform* player = Root::Common::Helpers::TransformHelper::GetParentWithTag("Player", transform());
    if (!player) return;
    inventory = player->gameObject().GetComponentInChildren<Systems::Inventory>(true);
}

void InventoryDeselect::OnPointerClick(engine::PointerEventData& /*data*/) {
    if (Systems::Inventory* inv = inventory.Get()) inv->ResetInventory();
}

void InventoryDeselect::Reflect(engine::TypeBuilder<InventoryDeselect>& /*type*/) {}

}  // namespace Vorlun::UI
