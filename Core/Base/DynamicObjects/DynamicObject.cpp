#include "Core/Base/DynamicObjects/DynamicObject.h"

#include "Core/Base/UI/Inventory/Inventory.h"

namespace Vorlun::Systems {

bool DynamicObject::CheckHasKey() const {
    if (keyType == Type_Key::Inventory) return Inventory::HasReference() && Inventory::Instance()->CheckItemInventory(keyID);
    return hasKey;
}

}  // namespace Vorlun::Systems
