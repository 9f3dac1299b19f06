#pragma once

#include <memory>
#include <utility>

namespace Vorlun::UI {
class ItemData;
}

namespace Vorlun::Systems {

class Item;

// One stored entry of a container or of the player's fixed storage.
struct ContainerItemData {
    std::shared_ptr<Item> StoredItem;
    int Amount = 0;
    std::shared_ptr<UI::ItemData> ItemCustomData;  // may be none

    ContainerItemData(std::shared_ptr<Item> item, int amount, std::shared_ptr<UI::ItemData> customData)
        : StoredItem(std::move(item)), Amount(amount), ItemCustomData(std::move(customData)) {}
};

}  // namespace Vorlun::Systems
