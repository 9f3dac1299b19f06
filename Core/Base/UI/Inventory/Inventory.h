#pragma once

#include "Core/Base/UI/Inventory/ItemData.h"
#include "Core/Helpers/Singleton.h"

#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vorlun::Systems {

// The player's inventory, so far only what the held items ask of it, over a plain list of stacks
// in slot order.
class Inventory : public Singleton<Inventory> {
public:
    struct Stack {
        int itemID = -1;
        int amount = 1;
        std::shared_ptr<UI::ItemData> customData;
    };

    std::vector<Stack> stacks;    // in slot order
    int slotAmount = 16;          // stacks held at most
    std::set<int> stackableItems; // item IDs that join an existing stack
    std::set<int> switcherItems;  // switcher IDs of the held inventory items
    // Set while the inventory screen shows or the game is paused.
    bool preventUse = false;

    // True when a held inventory item has this held-item index as its switcher ID.
    bool CheckSwitcherItemInventory(int switcherID) const { return switcherItems.count(switcherID) > 0; }
    bool CheckItemInventory(int ID) const;
    bool CheckInventorySpace() const { return static_cast<int>(stacks.size()) < slotAmount; }
    // The amount of the first stack holding the item, else -1.
    int GetItemAmount(int itemID) const;
    // Every stack of the item gets this amount.
    void SetItemAmount(int ID, int Amount);
    // Takes exactly Amount units (or all that is held), last stack first.
    void RemoveItemAmount(int ID, int Amount);
    // Adds amount units (at least 1); a stackable item joins its stack. Returns the shortcut text
    // (none here).
    std::string AddItem(int itemID, int amount, std::shared_ptr<UI::ItemData> customData = nullptr,
                        bool autoShortcut = false);

    static void Reflect(engine::TypeBuilder<Inventory>& type);
};

}  // namespace Vorlun::Systems
