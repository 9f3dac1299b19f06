#pragma once

#include "Root/Scrap/Scripts/Models/InventoryItemType.h"

#include <string>

namespace Root::Scrap::Scripts::Models {

// One carried entry of the quick inventory; for scrap the id is the scrap's own.
struct InventoryItem {
    InventoryItemType Type = InventoryItemType::Scrap;
    std::string Id;
};

}  // namespace Root::Scrap::Scripts::Models
