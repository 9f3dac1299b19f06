#pragma once

#include "Core/Base/UI/Inventory/Item.h"
#include "Core/Base/UI/Inventory/ItemData.h"

#include <memory>
#include <utility>

namespace Vorlun::Systems {

// One entry of the inventory's cache: the item and its stack's custom data (may be none).
class InventoryItem {
public:
    std::shared_ptr<Item> item;
    std::shared_ptr<UI::ItemData> customData;

    InventoryItem(std::shared_ptr<Item> item, std::shared_ptr<UI::ItemData> data)
        : item(std::move(item)), customData(std::move(data)) {}
};

}  // namespace Vorlun::Systems
