#include "Core/Base/Interact/InteractiveItem.h"

#include "Core/Base/UI/Inventory/ItemData.h"

namespace Vorlun::Systems {

void InteractiveItem::EnableObject() {}
void InteractiveItem::OnInventoryItemUpdate() {}

void InteractiveItem::Reflect(engine::TypeBuilder<InteractiveItem>& type) {
    type.Field("itemType", &InteractiveItem::itemType);
    type.Field("examineType", &InteractiveItem::examineType);
    type.Field("disableType", &InteractiveItem::disableType);
    type.Field("titleOrMsg", &InteractiveItem::titleOrMsg);
    type.Field("examineTitle", &InteractiveItem::examineTitle);
    type.Field("inventoryID", &InteractiveItem::inventoryID);
    type.Field("itemAmount", &InteractiveItem::itemAmount);
    type.Field("useItemTitle", &InteractiveItem::useItemTitle);
    type.Field("floatingIcon", &InteractiveItem::floatingIcon);
}

}  // namespace Vorlun::Systems
