#include "Core/Base/UI/Inventory/InventoryDeselect.h"

#include "Core/Base/UI/Inventory/Inventory.h"

#include "Root/Common/TransformHelper.h"

namespace Vorlun::UI {

void InventoryDeselect::OnCreate() {
    if (engine::Transform* player = Root::Common::Helpers::TransformHelper::GetParentWithTag("Player", transform()))
        inventory = player->gameObject().GetComponentInChildren<Systems::Inventory>(true);
    // A screen on its own canvas, not under the player, clears the scene's inventory.
    if (!inventory.Get() && Systems::Inventory::HasReference()) inventory = Systems::Inventory::Instance();
}

void InventoryDeselect::OnPointerClick(engine::PointerEventData& /*data*/) {
    if (Systems::Inventory* inv = inventory.Get()) inv->ResetInventory();
}

void InventoryDeselect::Reflect(engine::TypeBuilder<InventoryDeselect>& /*type*/) {}

}  // namespace Vorlun::UI
