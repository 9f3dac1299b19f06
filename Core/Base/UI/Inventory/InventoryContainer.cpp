/*
 * Keeps the item entries of a container in the level, moves them into the player's inventory, and
 * turns them into JSON and back for the save game. While the panel is open, the inventory holds a
 * list of rows in which row n stands for entry n; rows are matched to entries by that position
 * alone, so storing and removing must change both lists in step. UseObject starts the rows afresh
 * and hands the entries over to be shown. Starting items arrive from a delayed routine, which a
 * load that comes first switches off.
 */
#include "Core/Base/UI/Inventory/InventoryContainer.h"

#include "Core/Base/UI/Inventory/ContainerItem.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/Item.h"
#include "Core/Base/UI/Inventory/ItemData.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Math/Random.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace Vorlun::Systems {

namespace {
// Prefix of this class's log lines.
constexpr const char* Tag = "InventoryContainer";
constexpr const char* NoInventorySpace = "No Space in Inventory!";

// Weapons and bullets leave the container as a whole stack, even when Take is asked for one unit.
bool GoesWhole(const Item& item) { return item.ItemType == ItemType::Weapon || item.ItemType == ItemType::Bullets; }

// Joins problems with "; ", so one string can carry every fault found in a block and the reader
// can go on after each.
void AddProblem(std::string& error, const std::string& problem) {
    if (!error.empty()) error += "; ";
    error += problem;
}

// An entry without custom data gets a JSON null here, which ReadRecord takes as no data, so the
// two must change together.
nlohmann::ordered_json Record(const ContainerItemData& entry) {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["item_amount"] = entry.Amount;
    record["item_custom"] = entry.ItemCustomData ? entry.ItemCustomData->ToJson() : nlohmann::ordered_json();
    return record;
}

// One stored record, or nothing (with the reason) when it cannot be an entry.
std::optional<ContainerItemData> ReadRecord(const std::shared_ptr<Item>& item, const std::string& key,
                                            const nlohmann::ordered_json& record, std::string& error) {
    if (!record.is_object()) {
        AddProblem(error, "item " + key + ": a record must be an object");
        return std::nullopt;
    }
    // The type is tested before the value is read. The value is read as 64 bits, so an amount such
    // as 3000000000 is seen as too large instead of being cut down to an int. An amount of 0 is
    // accepted.
    auto amount = record.find("item_amount");
    if (amount == record.end() || !amount->is_number_integer() || amount->get<std::int64_t>() < 0 ||
        amount->get<std::int64_t>() > std::numeric_limits<int>::max()) {
        AddProblem(error, "item " + key + ": \"item_amount\" must be a whole number from 0");
        return std::nullopt;
    }
    std::shared_ptr<UI::ItemData> custom;
    // Custom data is optional: a missing member and a null both leave it empty. A problem in it is
    // reported, but the entry is still kept.
    auto stored = record.find("item_custom");
    if (stored != record.end() && !stored->is_null()) {
        std::string dataError;
        custom = UI::ItemData::FromJson(*stored, dataError);
        if (!dataError.empty()) AddProblem(error, "item " + key + ": " + dataError);
    }
    return ContainerItemData(item, static_cast<int>(amount->get<std::int64_t>()), std::move(custom));
}
}  // namespace

// Gives null when no inventory is registered, so callers must test the result before using it.
Inventory* InventoryContainer::inventory() const { return Inventory::HasReference() ? Inventory::Instance() : nullptr; }

// Finds the entry by the row's position, not by item ID, because several entries may share an ID.
// Gives -1 for a null row, a missing inventory, or a row whose position has no entry; callers must
// then change nothing.
int InventoryContainer::EntryIndexOf(const UI::ContainerItem* row) const {
    Inventory* inv = inventory();
    if (!inv || !row) return -1;
    const auto& rows = inv->ContainterItemsCache;
    auto it = std::find_if(rows.begin(), rows.end(), [row](const auto& r) { return r.Get() == row; });
    const auto index = static_cast<size_t>(it - rows.begin());
    if (it == rows.end() || index >= containerItems.size()) {
        engine::LogError(Tag, "The row is not one of this container's entries; nothing is taken.");
        return -1;
    }
    return static_cast<int>(index);
}

// Appends a new entry even when the item's ID is already held; adding to an existing entry is the
// job of IncreaseItemAmount. Neither containerSpace nor canStore is tested here.
void InventoryContainer::Store(std::shared_ptr<Item> item, int amount, std::shared_ptr<UI::ItemData> customData) {
    if (!item) return;
    ContainerItemData entry(std::move(item), amount, std::move(customData));
    // The row is made before the entry is moved from. Both go to the end of their lists, which
    // keeps positions equal.
    if (Inventory* inv = inventory()) inv->MakeContainerRow(entry);
    containerItems.push_back(std::move(entry));
    everHeld_ = true;
}

// Moves a row's item to the inventory, either the whole stack or one unit. With no inventory space
// it resets the screen, shows the notice and leaves the entry as it was.
void InventoryContainer::Take(UI::ContainerItem* row, bool allAmount) {
    Inventory* inv = inventory();
    if (!inv || !row || !row->item) return;
    if (!inv->CheckInventorySpace()) {
        inv->ResetInventory();
        inv->ShowNotification(NoInventorySpace);
        return;
    }
    const int index = EntryIndexOf(row);
    if (index < 0) return;
    const int itemID = row->item->ID;
    if (allAmount || GoesWhole(*row->item)) {
        // AddItem may place only part of the stack, and placed tells how much. With 5 stored and 3
        // placed, left is 2, and both the entry and the row drop to 2. With none placed nothing
        // changes. An amount of 0 counts as one unit, so placing 1 leaves 0 and the entry goes.
        int placed = 0;
        inv->AddItem(itemID, row->amount, row->customData, false, &placed);
        // Units that found no slot stay stored rather than vanish.
        const int left = std::max(row->amount, 1) - placed;
        if (placed > 0 && left > 0) {
            containerItems[static_cast<size_t>(index)].Amount = left;
            row->amount = left;
            return;
        }
        if (placed == 0) return;
        // RemoveItem only takes the row out of the lists; its scene object has to be destroyed
        // separately.
        RemoveItem(row, true);
        engine::Destroy(&row->gameObject());
        return;
    }
    // Amounts of 0 and 1 both count as the last unit, the same limit at which RemoveItem erases an
    // entry.
    const bool last = row->amount <= 1;
    // The unit leaving gets its own copy of the data while the entry keeps the rest.
    std::shared_ptr<UI::ItemData> data = row->customData;
    if (!last && data) data = std::make_shared<UI::ItemData>(*data);
    if (last) engine::Destroy(&row->gameObject());
    inv->AddItem(itemID, 1, std::move(data), false);
    RemoveItem(row, false);
}

// Adds to the first entry with this ID and does nothing when there is none. The row is given the
// entry's new total, not the increase: 3 stored plus 2 shows 5.
void InventoryContainer::IncreaseItemAmount(const Item& item, int amount) {
    auto it = std::find_if(containerItems.begin(), containerItems.end(),
                           [&](const ContainerItemData& e) { return e.StoredItem && e.StoredItem->ID == item.ID; });
    if (it == containerItems.end()) return;
    it->Amount += amount;
    if (Inventory* inv = inventory())
        if (UI::ContainerItem* row = inv->GetContainerItem(item.ID)) row->amount = it->Amount;
}

// Erases the entry and its row at the same index, or lowers both amounts by one. Erasing in only
// one list would make every later row point at the wrong entry.
void InventoryContainer::RemoveItem(UI::ContainerItem* row, bool allAmount) {
    const int index = EntryIndexOf(row);
    if (index < 0) return;
    const auto i = static_cast<size_t>(index);
    // No null test is needed: an index of 0 or more from EntryIndexOf means the inventory exists.
    auto& rows = inventory()->ContainterItemsCache;
    if (allAmount || containerItems[i].Amount <= 1) {
        containerItems.erase(containerItems.begin() + index);
        rows.erase(rows.begin() + index);
        return;
    }
    --containerItems[i].Amount;
    --row->amount;
}

bool InventoryContainer::ContainsID(int id) const {
    return std::any_of(containerItems.begin(), containerItems.end(),
                       [id](const ContainerItemData& e) { return e.StoredItem && e.StoredItem->ID == id; });
}

// Counts entries, not units: stacks of 5 and 1 give 2.
int InventoryContainer::ContainerCount() const { return static_cast<int>(containerItems.size()); }

// Searches the inventory's shared row list, skipping references that no longer hold a row; null
// when none is selected.
UI::ContainerItem* InventoryContainer::GetSelectedItem() const {
    Inventory* inv = inventory();
    if (!inv) return nullptr;
    for (const auto& ref : inv->ContainterItemsCache)
        if (UI::ContainerItem* row = ref.Get(); row && row->IsSelected()) return row;
    return nullptr;
}

ContainerInfo InventoryContainer::GetContainerInfo() const { return ContainerInfo(containerName, containerSpace, canStore); }

// Entries for IDs 4, 7, 4 become a list of two records under "4" and a single record under "7".
// Reading that back gives 4, 4, 7, so equal IDs end up side by side. Entries without an item are
// skipped.
nlohmann::ordered_json InventoryContainer::WriteContainerBlock(const std::vector<ContainerItemData>& entries) {
    nlohmann::ordered_json block = nlohmann::ordered_json::object();
    for (const ContainerItemData& entry : entries) {
        if (!entry.StoredItem) continue;
        const std::string key = std::to_string(entry.StoredItem->ID);
        // A single record is always an object, so an array here can only be a list started by an
        // earlier repeat of the ID.
        auto it = block.find(key);
        if (it == block.end()) {
            block[key] = Record(entry);
        } else if (it->is_array()) {
            it->push_back(Record(entry));
        } else {
            // The second entry of an ID turns the single record into a list, with the first record
            // kept in front.
            nlohmann::ordered_json both = nlohmann::ordered_json::array();
            both.push_back(std::move(*it));
            both.push_back(Record(entry));
            *it = std::move(both);
        }
    }
    return block;
}

std::vector<ContainerItemData> InventoryContainer::ReadContainerBlock(const Inventory& inventory,
                                                                      const nlohmann::ordered_json& block,
                                                                      std::string& error) {
    // Text already in error is dropped, so afterwards it describes this block alone.
    error.clear();
    std::vector<ContainerItemData> entries;
    if (!block.is_object()) {
        error = "a container block must be an object";
        return entries;
    }
    for (auto member = block.begin(); member != block.end(); ++member) {
        const std::string& key = member.key();
        int id = -1;
        // The whole key must be a number that fits an int: "12" passes, while "12a", an empty key
        // or an oversized number is reported and skipped.
        const auto [end, code] = std::from_chars(key.data(), key.data() + key.size(), id);
        if (code != std::errc() || end != key.data() + key.size() || key.empty()) {
            AddProblem(error, "\"" + key + "\" is not an item ID");
            continue;
        }
        std::shared_ptr<Item> item = inventory.GetItem(id);
        if (!item) {
            AddProblem(error, "no item with ID " + key);
            continue;
        }
        if (member->is_array()) {
            for (const auto& record : *member)
                if (auto entry = ReadRecord(item, key, record, error)) entries.push_back(std::move(*entry));
        } else if (auto entry = ReadRecord(item, key, *member, error)) {
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

// Gives no value for a container that is empty and never held anything, so its starting items can
// still be added after a load.
std::optional<nlohmann::ordered_json> InventoryContainer::OnSave() {
    // An emptied container still saves, so its starting items stay away after a load.
    if (containerItems.empty() && !everHeld_) return std::nullopt;
    return WriteContainerBlock(containerItems);
}

// A null token means nothing was saved and changes nothing. A block of the wrong type, or no
// inventory to look up IDs in, also leaves the entries alone, while single bad records only cost
// themselves.
void InventoryContainer::OnLoad(const nlohmann::ordered_json& token) {
    if (token.is_null()) return;
    Inventory* inv = inventory();
    if (!token.is_object() || !inv) {
        engine::LogError(Tag, "\"" + gameObject().name() + "\": " +
                                  (inv ? std::string("the saved block is not an object") : std::string("no inventory")) +
                                  "; the container keeps its entries.");
        return;
    }
    std::string error;
    std::vector<ContainerItemData> entries = ReadContainerBlock(*inv, token, error);
    if (!error.empty())
        engine::LogError(Tag, "\"" + gameObject().name() + "\": " + error + "; those records are left out.");
    // The saved state replaces whatever is in, starting items included.
    canAddStartingItem = false;
    // Keeps a container restored as empty writing an empty block at the next save.
    everHeld_ = true;
    containerItems = std::move(entries);
}

void InventoryContainer::UseObject() {
    Inventory* inv = inventory();
    if (!inv) {
        engine::LogError(Tag, "\"" + gameObject().name() + "\": the scene has no inventory to show the container in.");
        return;
    }
    if (OpenSound) engine::AudioSource::PlayClipAtPoint(OpenSound, transform().position(), Volume);
    // MakeContainerRow appends, so rows left from an earlier container would shift every position
    // that EntryIndexOf relies on.
    inv->ContainterItemsCache.clear();
    // A copy of the entries is passed, so changes to containerItems during the call cannot disturb
    // the list being shown.
    inv->ShowInventoryContainer(this, std::vector<ContainerItemData>(containerItems), containerName);
    isOpened = true;
}

void InventoryContainer::OnStart() { StartRoutine(AddStartingItems()); }

engine::Routine InventoryContainer::AddStartingItems() {
    // The flag is tested only after this wait, so a load within the first second still keeps the
    // starting items out.
    co_await engine::WaitForSeconds(1);
    if (startingItems.empty() || !canAddStartingItem) co_return;
    Inventory* inv = inventory();
    if (!inv) co_return;
    // Shuffling and cutting work on a copy, which leaves the configured list as set.
    std::vector<StartingItem> chosen = startingItems;
    if (randomItems) {
        // A count below 0 or above the number of starting items adds nothing at all; it is not
        // brought into range.
        if (randomCount < 0 || static_cast<size_t>(randomCount) > chosen.size()) co_return;
        // A partial shuffle: each starting item is picked at most once.
        for (size_t i = 0; i < static_cast<size_t>(randomCount); ++i) {
            // Picks start at i, so places already chosen are not drawn again. From A, B, C with a
            // count of 2, picking place 2 twice gives C, B, A and then C, A, B; the cut keeps C
            // and A.
            const int pick = engine::GlobalRandom().Range(static_cast<int>(i), static_cast<int>(chosen.size()));
            std::swap(chosen[i], chosen[static_cast<size_t>(pick)]);
        }
        chosen.resize(static_cast<size_t>(randomCount));
    }
    for (const StartingItem& start : chosen) {
        std::shared_ptr<Item> item = inv->GetItem(start.item);
        if (!item) {
            engine::LogError(Tag, "\"" + gameObject().name() + "\": no item with ID " + std::to_string(start.item) +
                                      " for a starting item; it is left out.");
            continue;
        }
        // Starting items with the same ID are not merged; each becomes its own entry.
        containerItems.emplace_back(std::move(item), start.amount, nullptr);
        everHeld_ = true;
    }
}

void InventoryContainer::StartingItem::Reflect(engine::TypeBuilder<StartingItem>& type) {
    type.Field("item", &StartingItem::item);
    type.Field("amount", &StartingItem::amount);
}

// canAddStartingItem and everHeld_ are not registered here, since they are run-time state and not
// settings.
void InventoryContainer::Reflect(engine::TypeBuilder<InventoryContainer>& type) {
    type.Field("startingItems", &InventoryContainer::startingItems);
    type.Field("randomItems", &InventoryContainer::randomItems);
    type.Field("randomCount", &InventoryContainer::randomCount);
    type.Field("containerName", &InventoryContainer::containerName);
    type.Field("containerSpace", &InventoryContainer::containerSpace);
    type.Field("canStore", &InventoryContainer::canStore);
    type.Field("OpenSound", &InventoryContainer::OpenSound);
    type.Field("Volume", &InventoryContainer::Volume).Range(0, 1);
    // The registered name must stay equal to the interaction message "UseObject".
    type.Method("UseObject", &InventoryContainer::UseObject);
}

}  // namespace Vorlun::Systems
