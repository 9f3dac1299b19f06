#pragma once

#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/InventoryScriptable.h"

#include "Engine/Core/GameObject.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace testinv {

using Vorlun::Systems::Inventory;
using Vorlun::Systems::InventoryScriptable;
using Vorlun::Systems::ItemType;

struct ItemRecord {
    int id = 0;
    ItemType type = ItemType::Normal;
    bool stackable = false;
    int switcherID = -1;
};

// A database reaching the highest ID named; records not named are plain Normal items. Titles are
// "Item <id>".
inline std::shared_ptr<InventoryScriptable> Database(std::initializer_list<ItemRecord> items) {
    auto database = std::make_shared<InventoryScriptable>();
    int last = -1;
    for (const ItemRecord& entry : items) last = std::max(last, entry.id);
    database->ItemDatabase.resize(static_cast<size_t>(last + 1));
    for (int i = 0; i <= last; ++i) {
        database->ItemDatabase[static_cast<size_t>(i)].ID = i;
        database->ItemDatabase[static_cast<size_t>(i)].Title = "Item " + std::to_string(i);
    }
    for (const ItemRecord& entry : items) {
        auto& record = database->ItemDatabase[static_cast<size_t>(entry.id)];
        record.itemType = entry.type;
        record.itemToggles->isStackable = entry.stackable;
        record.itemSettings->useSwitcherID = entry.switcherID;
    }
    return database;
}

// An inventory set up on `object` (fields are set before its creation runs), with `slots` slots in
// rows of `inRow`.
inline Inventory* AddInventory(engine::GameObject& object, std::shared_ptr<InventoryScriptable> database,
                               int slots = 16, int inRow = 4, const std::function<void(Inventory&)>& tune = {}) {
    object.SetActive(false);
    auto* inventory = object.AddComponent<Inventory>();
    inventory->inventoryDatabase = std::move(database);
    inventory->settings.SlotAmount = slots;
    inventory->settings.SlotsInRow = inRow;
    if (tune) tune(*inventory);
    object.SetActive(true);
    return inventory;
}

// A new stack of exactly `amount` (0 too, as a weapon's emptied magazine) in the first empty slot.
inline void Give(Inventory& inventory, int itemID, int amount) {
    for (const Inventory::Slot& slot : inventory.Slots) {
        if (slot.itemData) continue;
        inventory.AddItemToSlot(slot.slotID, itemID, 1);
        if (Inventory::Slot* filled = inventory.GetSlot(slot.slotID); filled && filled->itemData)
            filled->itemData->itemAmount = amount;
        return;
    }
}

// Units of the item over all its stacks.
inline int Carried(const Inventory& inventory, int itemID) {
    int total = 0;
    for (const Inventory::Slot& slot : inventory.Slots)
        if (slot.itemData && slot.itemData->itemID == itemID) total += slot.itemData->itemAmount;
    return total;
}

// Stacks held, in slot order.
inline int StackCount(const Inventory& inventory) {
    return static_cast<int>(std::count_if(inventory.Slots.begin(), inventory.Slots.end(),
                                          [](const Inventory::Slot& s) { return s.itemData != nullptr; }));
}

}  // namespace testinv
