#pragma once

#include "Core/Helpers/Singleton.h"

#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <set>

namespace Vorlun::Systems {

class ItemData;

// The player's inventory; here only what the held-item switcher asks of it.
class Inventory : public Singleton<Inventory> {
public:
    // True when a held inventory item has this held-item index as its switcher ID.
    bool CheckSwitcherItemInventory(int switcherID) const { return switcherItems.count(switcherID) > 0; }
    void AddItem(int itemID, int amount, std::shared_ptr<ItemData> customData = nullptr, bool autoShortcut = false) {
        (void)amount;
        (void)customData;
        (void)autoShortcut;
        addedItems.insert(itemID);
    }

    std::set<int> switcherItems;  // switcher IDs of the held inventory items
    std::set<int> addedItems;

    static void Reflect(engine::TypeBuilder<Inventory>& /*type*/) {}
};

}  // namespace Vorlun::Systems
