// World containers and the player's fixed storage, as the inventory screen shows them.
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/UI/Inventory/ContainerItem.h"
#include "Core/Base/UI/Inventory/InventoryContainer.h"
#include "Core/Base/UI/Inventory/ItemsContainer.h"
#include "Core/Base/UI/Objective/ObjectiveManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Storage/NumberText.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Text.h"

#include <algorithm>

namespace Vorlun::Systems {

namespace {
constexpr const char* Tag = "Inventory";
constexpr const char* NoInventorySpace = "No Space in Inventory!";

// An item with no Toggles counts as not stackable, so it always gets an entry of its own when
// stored.
bool IsStackable(const Item& item) { return item.Toggles && item.Toggles->isStackable; }
// Weapons and bullets leave the fixed storage as a whole entry even when TakeBackOneByOne is on.
bool GoesWhole(const Item& item) { return item.ItemType == ItemType::Weapon || item.ItemType == ItemType::Bullets; }

// Builds the row object's name from the title with its spaces dropped: "Med Kit" gives
// "CoItem_MedKit", and a null item gives the bare prefix.
std::string RowName(const Item* item) {
    std::string name = "CoItem_";
    if (item)
        for (char c : item->Title)
            if (c != ' ') name += c;
    return name;
}
}  // namespace

// Builds one row widget and appends it to ContainterItemsCache, so cache order follows call order.
// TakeBackToInventory relies on this to pair row n with entry n of FixedContainerData. Without a
// prefab, or if instantiating it fails, a plain object is created instead; if that fails too, the
// result is null and the cache is unchanged.
UI::ContainerItem* Inventory::MakeContainerRow(const ContainerItemData& entry) {
    engine::GameObject* parent = panels.ContainterContent.Get();
    if (!parent) parent = &gameObject();
    const std::string name = RowName(entry.StoredItem.get());
    engine::GameObject* object = nullptr;
    if (engine::GameObject* prefab = prefabs.ContainerItemPrefab.Get()) object = engine::Instantiate(*prefab, parent);
    if (!object) object = engine::Runtime::Get().CreateObject(name, parent);
    if (!object) return nullptr;
    object->SetName(name);
    object->SetActive(true);
    auto* row = object->GetComponent<UI::ContainerItem>();
    // The plain fallback object has no row component yet, and a prefab may lack one, so it is
    // added on demand.
    if (!row) row = object->AddComponent<UI::ContainerItem>();
    row->inventory = this;
    // The row shares the item and custom data with the entry but holds its own copy of the amount,
    // so code that changes one amount must also change the other.
    row->item = entry.StoredItem;
    row->amount = entry.Amount;
    row->customData = entry.ItemCustomData;
    ContainterItemsCache.emplace_back(row);
    return row;
}

void Inventory::ShowInventoryContainer(ItemsContainer* container, const std::vector<ContainerItemData>& containerItems,
                                       const std::string& name) {
    if (engine::Text* title = content.ContainerNameText.Get())
        title->SetText(name.empty() ? "CONTAINER" : engine::NumberText::ToUpperInvariant(name));
    for (const ContainerItemData& entry : containerItems) MakeContainerRow(entry);
    currentContainer = container;
    // This flag routes later take and store calls to currentContainer rather than to
    // FixedContainerData.
    isContainerFixed = false;
    if (ObjectiveManager* list = objectives.Get()) list->ShowObjectives(false);
    if (engine::GameObject* panel = panels.ContainterPanel.Get()) panel->SetActive(true);
    if (Vorlun_GameManager* manager = gameManager.Get()) manager->ShowInventory(true);
    isStoring = true;
}

// Opens the storage held in FixedContainerData. currentContainer is left as it is, because the
// take and store methods test isContainerFixed first. The row cache has to be empty on entry, or
// row positions would no longer match entry positions.
void Inventory::ShowFixedInventoryContainer(const std::string& name) {
    if (engine::Text* title = content.ContainerNameText.Get())
        title->SetText(name.empty() ? "CONTAINER" : engine::NumberText::ToUpperInvariant(name));
    for (const ContainerItemData& entry : FixedContainerData) MakeContainerRow(entry);
    isContainerFixed = true;
    if (ObjectiveManager* list = objectives.Get()) list->ShowObjectives(false);
    if (engine::GameObject* panel = panels.ContainterPanel.Get()) panel->SetActive(true);
    if (Vorlun_GameManager* manager = gameManager.Get()) manager->ShowInventory(true);
    isStoring = true;
}

// Moves a row's units into the inventory. For the fixed storage it edits the entry and the row
// here, keeping both in step; for a world container it hands the row to that container's Take.
void Inventory::TakeBackToInventory(UI::ContainerItem* coitem) {
    if (!coitem) return;
    if (isContainerFixed) {
        if (!CheckInventorySpace()) {
            ResetInventory();
            ShowNotification(NoInventorySpace);
            return;
        }
        // The row is found by widget identity, not by item ID, since two entries may hold the same
        // item. Its position in the cache is then used as the index of the stored entry.
        auto row = std::find_if(ContainterItemsCache.begin(), ContainterItemsCache.end(),
                                [coitem](const auto& r) { return r.Get() == coitem; });
        const auto index = row - ContainterItemsCache.begin();
        // The end test comes first, then the index is checked against the storage, so neither the
        // iterator nor the index is used unless both are valid.
        if (row == ContainterItemsCache.end() || static_cast<size_t>(index) >= FixedContainerData.size() ||
            !coitem->item) {
            engine::LogError(Tag, "The row taken back is not an entry of the fixed storage; nothing is taken.");
            isNavContainer = false;
            return;
        }
        ContainerItemData& entry = FixedContainerData[static_cast<size_t>(index)];
        const int itemID = coitem->item->ID;
        // The last unit skips this branch: an entry of 3 goes to 2, then 1, and the third take
        // falls through to the path below, which removes the entry and its row.
        if (settings.TakeBackOneByOne && !GoesWhole(*coitem->item) && coitem->amount > 1) {
            // The unit leaving gets its own copy of the data while the entry keeps the rest.
            std::shared_ptr<UI::ItemData> data = coitem->customData;
            if (data) data = std::make_shared<UI::ItemData>(*data);
            AddItem(itemID, 1, std::move(data), false);
            --entry.Amount;
            --coitem->amount;
            isNavContainer = false;
            return;
        }
        int placed = 0;
        AddItem(itemID, coitem->amount, coitem->customData, false, &placed);
        // Units that found no slot stay stored rather than vanish.
        const int left = std::max(coitem->amount, 1) - placed;
        if (placed == 0 || left > 0) {
            if (placed > 0) entry.Amount = coitem->amount = left;
            isNavContainer = false;
            return;
        }
        // Only this row's entry goes: another entry of the same item keeps its own units.
        FixedContainerData.erase(FixedContainerData.begin() + index);
        // The entry and its row are erased at the same index, which keeps the remaining pairs
        // aligned. The widget is destroyed last, because coitem is still needed to reach its
        // object.
        ContainterItemsCache.erase(row);
        engine::Destroy(&coitem->gameObject());
    } else if (ItemsContainer* container = currentContainer.Get()) {
        // The second argument is true when one-by-one taking is switched off.
        container->Take(coitem, !settings.TakeBackOneByOne);
    }
    isNavContainer = false;
}

// Moves the whole selected stack into the open storage. A stackable item already held there is
// merged into its entry; otherwise a new entry is made. The stack is removed from the inventory
// only after the storage has received it, and a missing or full world container leaves it in
// place.
void Inventory::StoreSelectedItem() {
    if (selectedSlotID < 0) return;
    Stack* selected = ItemDataOfSlot(selectedSlotID);
    if (!selected || !selected->item) return;
    const std::shared_ptr<Item> item = selected->item;
    const int amount = selected->itemAmount;
    const std::shared_ptr<UI::ItemData> data = selected->data;

    if (isContainerFixed) {
        auto held = std::find_if(FixedContainerData.begin(), FixedContainerData.end(),
                                 [&](const ContainerItemData& e) { return e.StoredItem && e.StoredItem->ID == item->ID; });
        // Only stackable items merge: 4 stored plus 3 selected become 7 in the one entry. A
        // non-stackable item gets another entry even if its ID is already present.
        if (held != FixedContainerData.end() && IsStackable(*item)) {
            // One entry takes the units; a second entry of the item would count them twice.
            held->Amount += amount;
            if (UI::ContainerItem* row = GetContainerItem(item->ID)) row->amount = held->Amount;
            RemoveSelectedItem(true);
            return;
        }
        StoreFixedContainerItem(item, amount, data);
    } else {
        ItemsContainer* container = currentContainer.Get();
        if (!container) return;
        if (container->ContainsID(item->ID) && IsStackable(*item)) {
            container->IncreaseItemAmount(*item, amount);
            RemoveSelectedItem(true);
            return;
        }
        // The space test follows the merge, so a full container still accepts more of a stackable
        // item it already holds.
        if (container->ContainerCount() >= container->GetContainerInfo().ContainerSpace) {
            ShowNotification(ContainerNoSpace);
            ResetInventory();
            return;
        }
        container->Store(item, amount, data);
    }

    if (Player::ItemSwitcher* switcher = itemSwitcher.Get();
        switcher && item->Settings && switcher->currentItem == item->Settings->useSwitcherID)
        switcher->DeselectItems();
    RemoveSelectedItem(true);
}

// Appends one entry and its row together, so both land at the same index. The row is built first,
// while the entry still owns its pointers; push_back then moves them out.
void Inventory::StoreFixedContainerItem(std::shared_ptr<Item> item, int amount, std::shared_ptr<UI::ItemData> custom) {
    if (!item) return;
    ContainerItemData entry(std::move(item), amount, std::move(custom));
    MakeContainerRow(entry);
    FixedContainerData.push_back(std::move(entry));
}

// Returns the first live row with this ID. A miss is logged as an error, so this is not meant as a
// silent test for presence.
UI::ContainerItem* Inventory::GetContainerItem(int id) const {
    for (const auto& ref : ContainterItemsCache)
        if (UI::ContainerItem* row = ref.Get(); row && row->item && row->item->ID == id) return row;
    engine::LogError(Tag, "Item with ID (" + std::to_string(id) + ") does not found!");
    return nullptr;
}

// Writes the stored entries rather than the rows, so the result does not depend on the screen
// being open.
nlohmann::ordered_json Inventory::GetFixedContainerData() const {
    return InventoryContainer::WriteContainerBlock(FixedContainerData);
}

// Clears the event system's selection, but only while a current container reports a selected item.
void Inventory::DeselectContainerItem() {
    ItemsContainer* container = currentContainer.Get();
    if (!container || !container->GetSelectedItem()) return;
    if (engine::EventSystem* events = engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
}

}  // namespace Vorlun::Systems
