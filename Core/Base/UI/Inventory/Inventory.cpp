/*
 * Keeps the player's items as stacks in numbered slots, with a parallel cache of held items and a
 * widget for each slot and stack. OnCreate builds the slots and the item list from the database,
 * then announces that the inventory is ready; OnStart adds the starting items unless a save is
 * being loaded. New stacks go in through PlaceStack and whole stacks leave through RemoveStack,
 * which keep slot, cache and widget in step. A slot's ID is also its index in Slots, and the
 * lookups depend on that. The end of the code registers the settings and the menu methods by name.
 */
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/HealthManager.h"
#include "Core/Base/UI/Game/TextsSource.h"
#include "Core/Base/UI/Inventory/InventoryContex.h"
#include "Core/Base/UI/Inventory/InventoryItemData.h"
#include "Core/Base/UI/Inventory/InventorySlot.h"
#include "Core/Base/UI/Menu/MenuController.h"
#include "Core/Base/UI/Objective/ObjectiveManager.h"
#include "Core/Helpers/Fader.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"

#include <algorithm>
#include <set>
#include <utility>

namespace Vorlun::Systems {

namespace {
constexpr const char* Tag = "Inventory";

// Toggles may be null, and such an item counts as not stackable.
bool IsStackable(const Item& item) { return item.Toggles && item.Toggles->isStackable; }
}  // namespace

// ---- Set-up -------------------------------------------------------------------------------------

void Inventory::Subscribe(std::function<void()> action) {
    // An empty function is dropped. A listener that comes after set-up is called at once, since it
    // has missed the announcement; one that comes earlier waits for OnCreate to raise the event.
    if (!action) return;
    const bool initialized = isInitialized_;
    OnInventoryInitialized.Subscribe(action);
    if (initialized) action();
}

void Inventory::OnCreate() {
    // Comes before the checks below, so the messages are requested even when one of them ends the
    // set-up. Each early return leaves isInitialized_ unset and raises no event.
    TextsSource::Subscribe(*this, [this] { OnInitTexts(); });

    if (!inventoryDatabase) {
        engine::LogError(Tag, "Inventory Database was not set!");
        return;
    }
    if (settings.SlotsInRow <= 0) {
        engine::LogError(Tag, "SlotsInRow must be 1 or more, not " + std::to_string(settings.SlotsInRow) +
                                  "; the inventory has no slots.");
        return;
    }
    if (settings.SlotAmount > SlotLimit) {
        engine::LogError(Tag, "SlotAmount " + std::to_string(settings.SlotAmount) + " is over the limit of " +
                                  std::to_string(SlotLimit) + "; the inventory has no slots.");
        return;
    }

    // The screen, the item use and the shortcuts need these; the slots work without them.
    gameManager = gameObject().GetComponent<Vorlun_GameManager>();
    objectives = gameObject().GetComponent<ObjectiveManager>();
    menuController = gameObject().GetComponent<MenuController>();
    scriptManager = engine::Runtime::Get().FindObjectOfType<ScriptManager>(true);
    if (ScriptManager* scripts = scriptManager.Get()) itemSwitcher = scripts->C<Player::ItemSwitcher>();
    if (auto* player = engine::Runtime::Get().FindObjectOfType<Player::PlayerController>(true))
        healthManager = player->gameObject().GetComponent<Player::HealthManager>();
    fader = Kestrane::Helpers::Fader::Instance(&gameObject(), "[Fader]", true);

    // MakeSlot moves this row and column cursor on, so it has to stand at the first cell before
    // the loop.
    nextRow_ = 0;
    nextColumn_ = 0;
    for (int id = 0; id < settings.SlotAmount; ++id) MakeSlot();

    // Each item is constructed with its index in the database, so the first record gets 0, and
    // from a clone, so that it does not work on the database's own record.
    ListOfItems.clear();
    const auto& records = inventoryDatabase->ItemDatabase;
    for (size_t i = 0; i < records.size(); ++i)
        ListOfItems.push_back(std::make_shared<Item>(static_cast<int>(i), records[i].Clone()));

    // Set first, so a listener asking the flag already sees the inventory ready.
    isInitialized_ = true;
    initializedBy_ = this;
    OnInventoryInitialized.Invoke();
}

void Inventory::OnStart() {
    if (engine::Text* label = content.ItemLabel.Get()) label->SetText("");
    if (engine::Text* description = content.ItemDescription.Get()) description->SetText("");
    if (engine::GameObject* info = panels.ItemInfoPanel.Get()) info->SetActive(false);
    HideContexMenu();
    selectedContex = 0;
    selectedSlotID = -1;
    // Only the inventory that finished OnCreate goes on, since AddItem needs its slots and item
    // list. During a load the starting items stay out, so they are not added on top of the saved
    // ones.
    if (initializedBy_.Get() != this || SaveGameHandler::GameBeingLoaded) return;
    AddStartingItems();
}

void Inventory::OnDestroy() {
    // An inventory that is not the recorded one leaves the shared state alone. The recorded one
    // also clears the listeners, so none of them is called by a later set-up.
    if (initializedBy_.Get() != this) return;
    isInitialized_ = false;
    initializedBy_ = engine::Ref<Inventory>();
    OnInventoryInitialized.Clear();
}

void Inventory::OnInitTexts() {
    ContainerNoSpace = TextsSource::GetText<std::string>("Inventory.ContainerSpace", "No Container Space!");
    InventoryNoSpace = TextsSource::GetText<std::string>("Inventory.Space", "No Inventory Space!");
    KBShortcutBind = TextsSource::GetText<std::string>("Inventory.KBShortcut", "Select 1, 2, 3, 4 to bind item shortcut.");
    GPShortcutBind = TextsSource::GetText<std::string>("Inventory.GPShortcut", "Select Dpad Button to bind item shortcut.");
    CannotReload = TextsSource::GetText<std::string>("Inventory.CannotReload", "Cannot reload item yet!");
}

void Inventory::AddStartingItems() {
    for (const StartingItem& entry : startingItems.startingItems) {
        if (!ItemOrError(entry.itemID, "A starting item")) continue;
        // Items already held are skipped, so a second entry with the same ID adds nothing,
        // whatever its amount or data.
        if (CheckItemInventory(entry.itemID)) continue;
        auto data = std::make_shared<UI::ItemData>();
        data->Set(ITEM_STARTING, "");
        std::set<std::string> keys{ITEM_USE, ITEM_COMBINE, ITEM_STARTING};
        for (const ItemDataPair& pair : entry.data) {
            // The set begins with the three reserved keys, and insert reports false for a key it
            // already has. One test thus catches both cases: of two pairs with the key "a", the
            // first is stored and the second is logged and left out.
            if (!keys.insert(pair.Key).second) {
                engine::LogError(Tag, "Starting item " + std::to_string(entry.itemID) + ": the data key \"" + pair.Key +
                                          "\" is reserved or repeated; that pair is left out.");
                continue;
            }
            data->Set(pair.Key, pair.Value);
        }
        AddItem(entry.itemID, entry.amount < 2 ? 1 : entry.amount, std::move(data), entry.autoShortcut);
    }
}

void Inventory::MakeSlot() {
    // Taken before the push, so the ID equals the index the new slot will have. Slots must
    // therefore only be appended; erasing or reordering them would make every later lookup by ID
    // hit the wrong one.
    const int id = static_cast<int>(Slots.size());
    SlotsGrid.emplace_back(nextRow_, nextColumn_, id);
    Slots.push_back(Slot{id, nullptr, nullptr, {}});

    engine::GameObject* parent = panels.SlotsContent.Get();
    if (!parent) parent = &gameObject();
    engine::GameObject* object = nullptr;
    if (engine::GameObject* prefab = prefabs.SlotPrefab.Get()) object = engine::Instantiate(*prefab, parent);
    // Stands in for a missing prefab or a failed copy. If this fails too, the slot still exists
    // and can hold a stack; it just has no widget.
    if (!object) object = engine::Runtime::Get().CreateObject("Slot", parent);
    if (object) {
        object->SetActive(true);
        object->transform().SetLocalScale(engine::Vector3::One());
        auto* widget = object->GetComponent<UI::InventorySlot>();
        if (!widget) widget = object->AddComponent<UI::InventorySlot>();
        widget->inventory = this;
        widget->slotID = id;
        Slots.back().widget = widget;
    }
    // Fills a row from left to right and then starts the next. With four slots in a row, IDs 0 to
    // 3 land in row 0 and ID 5 in row 1, column 1.
    if (nextColumn_ < settings.SlotsInRow - 1) {
        ++nextColumn_;
    } else {
        nextColumn_ = 0;
        ++nextRow_;
    }
}

void Inventory::ExpandSlots(int SlotsAmount) {
    if (SlotsAmount <= 0) return;
    // Compares with the room left rather than adding to the size, so a huge request cannot
    // overflow. With a limit of 100 and 30 slots, 70 more fit and 71 are refused as a whole.
    if (SlotsAmount > SlotLimit - static_cast<int>(Slots.size())) {
        engine::LogError(Tag, "ExpandSlots: " + std::to_string(SlotsAmount) + " more slots would pass the limit of " +
                                  std::to_string(SlotLimit) + "; none are added.");
        return;
    }
    for (int n = 0; n < SlotsAmount; ++n) MakeSlot();
    // Keeps the setting in line with the real number of slots. The row and column cursor is not
    // reset, so the new slots continue a row that is only partly filled.
    settings.SlotAmount += SlotsAmount;
}

// ---- Adding -------------------------------------------------------------------------------------

std::shared_ptr<Item> Inventory::ItemOrError(int itemID, const char* operation) const {
    if (std::shared_ptr<Item> item = GetItem(itemID)) return item;
    engine::LogError(Tag, std::string(operation) + ": no item with ID " + std::to_string(itemID) +
                              " in the database; nothing is done.");
    return nullptr;
}

Inventory::Stack& Inventory::PlaceStack(int slotID, const std::shared_ptr<Item>& item, int amount,
                                        const std::shared_ptr<UI::ItemData>& customData) {
    // Expects a valid ID and an empty slot and checks neither: a stack already there would be
    // replaced while its cache entry and widget stayed behind. Callers test both first.
    auto stack = std::make_shared<Stack>();
    stack->item = item;
    stack->data = customData ? customData : std::make_shared<UI::ItemData>();
    stack->itemID = item->ID;
    stack->slotID = slotID;
    stack->itemTitle = item->Title;
    stack->itemAmount = amount;
    Slot& slot = Slots[static_cast<size_t>(slotID)];
    slot.slotItem = item;
    slot.itemData = stack;
    // The cache gets the data as passed, possibly none, although the stack then has a fresh data
    // object of its own. RemoveFromCache relies on this when it falls back to entries without
    // data.
    ItemsCache.emplace_back(item, customData);
    // Must follow the assignment to slot.itemData, because the widget takes its model from the
    // slot.
    MakeItemWidget(*stack);
    return *stack;
}

void Inventory::MakeItemWidget(Stack& stack) {
    UI::InventorySlot* slot = SlotWidget(stack.slotID);
    // Without a slot widget there is no parent to hang the item on; the stack remains valid and is
    // merely not drawn.
    if (!slot) return;
    engine::GameObject* object = nullptr;
    if (engine::GameObject* prefab = prefabs.ItemPrefab.Get()) object = engine::Instantiate(*prefab, &slot->gameObject());
    if (!object) object = engine::Runtime::Get().CreateObject(stack.itemTitle, &slot->gameObject());
    if (!object) return;
    object->SetName(stack.itemTitle);
    object->SetActive(true);
    auto* widget = object->GetComponent<UI::InventoryItemData>();
    if (!widget) widget = object->AddComponent<UI::InventoryItemData>();
    widget->inventory = this;
    widget->model = Slots[static_cast<size_t>(stack.slotID)].itemData;
    // Runs after inventory and model are set, so the widget has both at hand when it initializes.
    widget->InitializeData();
    stack.widget = widget;
}

UI::InventorySlot* Inventory::SlotWidget(int slotID) const {
    return ValidSlot(slotID) ? Slots[static_cast<size_t>(slotID)].widget.Get() : nullptr;
}

std::string Inventory::AddItem(int itemID, int amount, std::shared_ptr<UI::ItemData> customData, bool autoShortcut,
                               int* unitsPlaced) {
    // Cleared before any check, so each refusal reports 0 units. The returned text comes from
    // AutoBindShortcut and is empty on the other paths.
    if (unitsPlaced) *unitsPlaced = 0;
    std::shared_ptr<Item> item = ItemOrError(itemID, "AddItem");
    if (!item) return {};
    if (amount < 2) amount = 1;
    const bool held = CheckItemInventory(itemID);
    // A held item passes even when no slot is free, because a stackable one can grow in place. One
    // that needs a new slot is stopped further down, where nothing gets placed.
    if (!held && !CheckInventorySpace()) return {};

    Stack* stack = ItemDataOfItem(itemID, -1);
    // Grows the first stack found from the front. The customData and autoShortcut of this call
    // play no part then; the stack keeps the data it has.
    if (IsStackable(*item) && held && stack) {
        stack->itemAmount += amount;
        if (unitsPlaced) *unitsPlaced = amount;
        ItemAddedEvent.Invoke(stack);
        return {};
    }

    // A stackable item, a weapon or a stack of bullets takes one slot with the whole amount; any
    // other item one slot per unit.
    const bool oneSlot =
        IsStackable(*item) || item->ItemType == ItemType::Weapon || item->ItemType == ItemType::Bullets;
    // Thirty bullets give units 1 and slotAmount 30, hence one slot; three of a plain item that
    // does not stack give units 3 and slotAmount 1, hence three slots.
    const int units = oneSlot ? 1 : amount;
    const int slotAmount = oneSlot ? amount : 1;
    int placed = 0;
    int lastSlot = -1;
    // Takes free slots in ID order and stops when the units or the slots run out. Three units with
    // two free slots place two, and unitsPlaced tells the caller that one is left over.
    for (Slot& slot : Slots) {
        if (placed >= units) break;
        if (slot.itemData) continue;
        stack = &PlaceStack(slot.slotID, item, slotAmount, customData);
        lastSlot = slot.slotID;
        ++placed;
    }
    if (placed == 0) return {};
    // For a single slot the count is the whole amount, since placed is then 1 however many units
    // the stack holds.
    if (unitsPlaced) *unitsPlaced = oneSlot ? amount : placed;
    if (autoShortcut) return AutoBindShortcut(lastSlot, itemID);
    // Raised once per call with the last stack placed, even when several slots were filled.
    ItemAddedEvent.Invoke(stack);
    return {};
}

std::string Inventory::AddItemToSlot(int slotID, int itemID, int amount, std::shared_ptr<UI::ItemData> customData,
                                     bool autoShortcut) {
    std::shared_ptr<Item> item = ItemOrError(itemID, "AddItemToSlot");
    if (!item) return {};
    if (!ValidSlot(slotID)) {
        engine::LogError(Tag, "AddItemToSlot: slot " + std::to_string(slotID) + " does not exist (" +
                                  std::to_string(Slots.size()) + " slots); item " + std::to_string(itemID) +
                                  " is not added.");
        return {};
    }
    if (amount < 2) amount = 1;
    if (!CheckInventorySpace()) return {};

    Slot& slot = Slots[static_cast<size_t>(slotID)];
    // An occupied slot accepts only more of the same stackable item; anything else is logged and
    // the slot stays as it was. The merge returns before the shortcut step.
    if (slot.itemData) {
        if (IsStackable(*item) && slot.itemData->itemID == itemID) {
            slot.itemData->itemAmount += amount;
            return {};
        }
        engine::LogError(Tag, "AddItemToSlot: slot " + std::to_string(slotID) + " already holds item " +
                                  std::to_string(slot.itemData->itemID) + "; item " + std::to_string(itemID) +
                                  " is not added.");
        return {};
    }
    PlaceStack(slotID, item, amount, customData);
    if (autoShortcut) return AutoBindShortcut(slotID, itemID);
    return {};
}

// ---- Removing -----------------------------------------------------------------------------------

void Inventory::RemoveFromCache(const Item& item, const std::shared_ptr<UI::ItemData>& customData) {
    // The stack's own entry holds its very data object; a stack made without data has an entry
    // without any. Only when neither is found does any entry of the item go.
    auto byId = [&](const InventoryItem& e) { return e.item && e.item->ID == item.ID; };
    auto it = std::find_if(ItemsCache.begin(), ItemsCache.end(),
                           [&](const InventoryItem& e) { return byId(e) && e.customData == customData; });
    if (it == ItemsCache.end())
        it = std::find_if(ItemsCache.begin(), ItemsCache.end(),
                          [&](const InventoryItem& e) { return byId(e) && !e.customData; });
    if (it == ItemsCache.end()) it = std::find_if(ItemsCache.begin(), ItemsCache.end(), byId);
    // Erases a single entry per call, to match the single entry PlaceStack adds per stack. Two
    // stacks of one item have two entries, so the item still counts as held after the first is
    // gone.
    if (it != ItemsCache.end()) ItemsCache.erase(it);
}

void Inventory::RemoveStack(int slotID, const std::shared_ptr<UI::ItemData>& cacheData) {
    Slot& slot = Slots[static_cast<size_t>(slotID)];
    if (!slot.itemData) return;
    // Holds the stack until the end of the method. Callers often pass stack->data as cacheData, a
    // reference into this very stack, which would dangle in RemoveFromCache if clearing the slot
    // freed it.
    std::shared_ptr<Stack> stack = std::move(slot.itemData);
    slot.itemData = nullptr;
    slot.slotItem = nullptr;
    if (UI::InventoryItemData* widget = stack->widget.Get()) engine::Destroy(&widget->gameObject());
    stack->widget = engine::Ref<UI::InventoryItemData>();
    if (stack->item) RemoveFromCache(*stack->item, cacheData);
    // Comes last, when slot, widget and cache already agree that the stack is gone.
    ResetInventory();
}

void Inventory::TakeFromSlot(int slotID, bool all, const std::shared_ptr<UI::ItemData>& cacheData) {
    Stack* stack = ItemDataOfSlot(slotID);
    if (!stack) return;
    // Only a stackable item loses a single unit: 3 becomes 2, and a stack of 1 drops to 0 and is
    // removed. An item that does not stack leaves with its whole slot, whatever its amount.
    if (!all && stack->item && IsStackable(*stack->item)) {
        if (--stack->itemAmount < 1) RemoveStack(slotID, cacheData);
        return;
    }
    RemoveStack(slotID, cacheData);
}

void Inventory::RemoveItem(int ID, bool all, bool lastItem) {
    // With lastItem the search runs from the highest slot down, otherwise from slot 0 up. A result
    // below 0 means the item is not held, and nothing happens.
    const int slotID = GetItemSlotID(ID, lastItem);
    if (slotID < 0) return;
    Stack* stack = ItemDataOfSlot(slotID);
    if (!all && stack->item && IsStackable(*stack->item)) {
        TakeFromSlot(slotID, false, stack->data);
        return;
    }
    // Copied before the event because a listener may empty the slot. The copies keep item and data
    // alive, and RemoveStack simply returns when it finds no stack.
    const std::shared_ptr<Item> item = stack->item;
    const std::shared_ptr<UI::ItemData> data = stack->data;
    if (item) ItemRemoveEvent.Invoke(*item);
    RemoveStack(slotID, data);
}

void Inventory::RemoveSlotItem(int slotID, bool all) {
    // A negative ID stands for no slot and is ignored quietly, while one past the end is logged as
    // an error.
    if (slotID < 0) return;
    if (!ValidSlot(slotID)) {
        engine::LogError(Tag, "RemoveSlotItem: slot " + std::to_string(slotID) + " does not exist.");
        return;
    }
    if (Stack* stack = ItemDataOfSlot(slotID)) TakeFromSlot(slotID, all, stack->data);
}

void Inventory::RemoveSelectedItem(bool all) {
    if (selectedSlotID < 0) return;
    RemoveSlotItem(selectedSlotID, all);
}

void Inventory::RemoveItemAmount(int ID, int Amount) {
    // Works from the highest slot down, across as many stacks as needed. With 5 in slot 0 and 3 in
    // slot 4, removing 6 empties slot 4, leaves 3 to take, and turns the 5 into 2. If the item
    // runs out first, the rest is dropped without a message.
    while (Amount > 0) {
        const int slotID = GetItemSlotID(ID, true);
        if (slotID < 0) return;
        Stack* stack = ItemDataOfSlot(slotID);
        if (Amount < stack->itemAmount) {
            stack->itemAmount -= Amount;
            return;
        }
        // The amount has to be read before RemoveStack, which may free the stack.
        Amount -= stack->itemAmount;
        RemoveStack(slotID, stack->data);
    }
}

void Inventory::RemoveSelectedItemAmount(int Amount) {
    if (selectedSlotID < 0 || Amount <= 0) return;
    if (!ValidSlot(selectedSlotID)) {
        engine::LogError(Tag, "RemoveSelectedItemAmount: slot " + std::to_string(selectedSlotID) + " does not exist.");
        return;
    }
    Stack* stack = ItemDataOfSlot(selectedSlotID);
    if (!stack) return;
    // Touches the selected slot alone. Asking for as many units as it holds, or more, removes the
    // stack, and the excess is not taken from other slots.
    if (Amount < stack->itemAmount) {
        stack->itemAmount -= Amount;
        return;
    }
    RemoveStack(selectedSlotID, stack->data);
}

void Inventory::RemoveAllItems() {
    // Goes through RemoveStack for each filled slot, so widgets and cache entries go as well; the
    // slots themselves remain.
    for (const Slot& slot : Slots)
        if (slot.itemData) RemoveStack(slot.slotID, slot.itemData->data);
}

// ---- Questions ----------------------------------------------------------------------------------

std::shared_ptr<Item> Inventory::GetItem(int ID) const {
    // Hands out the shared instance from the item list, the same one the stacks point to, so a
    // change to it shows in every stack of that item.
    for (const auto& item : ListOfItems)
        if (item && item->ID == ID) return item;
    return nullptr;
}

bool Inventory::CheckItemInventory(int ID) const {
    // Asks the cache rather than the slots, so the answer is right only while each stack has its
    // entry there.
    return std::any_of(ItemsCache.begin(), ItemsCache.end(),
                       [ID](const InventoryItem& e) { return e.item && e.item->ID == ID; });
}

bool Inventory::CheckItemInventoryStack(int ID) const {
    return std::any_of(ItemsCache.begin(), ItemsCache.end(),
                       [ID](const InventoryItem& e) { return e.item && e.item->ID == ID && IsStackable(*e.item); });
}

bool Inventory::CheckSwitcherItemInventory(int switcherID) const {
    return std::any_of(ItemsCache.begin(), ItemsCache.end(), [switcherID](const InventoryItem& e) {
        // Items without Settings can never match, and the test for null must come before the ID is
        // read.
        return e.item && e.item->Settings && e.item->Settings->useSwitcherID == switcherID;
    });
}

bool Inventory::CheckInventorySpace() const {
    return std::any_of(Slots.begin(), Slots.end(), [](const Slot& s) { return !s.itemData; });
}

bool Inventory::AnyItemInventroy() const {
    return std::any_of(Slots.begin(), Slots.end(), [](const Slot& s) { return s.itemData != nullptr; });
}

Inventory::Stack* Inventory::ItemDataOfItem(int itemID, int slotID) const {
    // A slotID of 0 or more asks about that slot only and gives null if it holds something else; a
    // negative one means the first slot from the front with the item.
    if (slotID >= 0) return IsItemInSlot(slotID, itemID) ? ItemDataOfSlot(slotID) : nullptr;
    const int found = GetItemSlotID(itemID, false);
    return found < 0 ? nullptr : ItemDataOfSlot(found);
}

Inventory::Slot* Inventory::GetSlot(int slotID) {
    // Logs a bad ID, unlike ItemDataOfSlot, which answers null without a message and so suits
    // plain questions.
    if (ValidSlot(slotID)) return &Slots[static_cast<size_t>(slotID)];
    engine::LogError(Tag, "GetSlot: slot " + std::to_string(slotID) + " does not exist.");
    return nullptr;
}

int Inventory::GetItemAmount(int itemID) const {
    // Counts the first stack only: with stacks of 3 and 4 the answer is 3. An item that is not
    // held gives -1, not 0.
    const Stack* stack = ItemDataOfItem(itemID, -1);
    return stack ? stack->itemAmount : -1;
}

const InventoryItem* Inventory::GetItemFromCache(int id) const {
    // The result points into ItemsCache, so it must not be kept once that entry is removed. A miss
    // is logged; CheckItemInventory asks the same without an error.
    for (const InventoryItem& e : ItemsCache)
        if (e.item && e.item->ID == id) return &e;
    engine::LogError(Tag, "Item with ID (" + std::to_string(id) + ") does not found!");
    return nullptr;
}

std::shared_ptr<Item> Inventory::GetNewItem(int ID) const {
    if (!inventoryDatabase) return nullptr;
    // Matches the record's own ID and builds a separate Item on each call, where GetItem returns
    // the shared one.
    for (const auto& record : inventoryDatabase->ItemDatabase)
        if (record.ID == ID) return std::make_shared<Item>(ID, record);
    return nullptr;
}

void Inventory::SetItemAmount(int ID, int Amount) {
    // Writes the amount to every stack of the item: with two stacks, 10 gives 20 in total. No
    // stack is removed here, even at 0.
    for (Slot& slot : Slots)
        if (slot.itemData && slot.itemData->itemID == ID) slot.itemData->itemAmount = Amount;
}

Inventory::Stack* Inventory::ItemDataOfSlot(int slotID) const {
    // Null covers both a slot that does not exist and an empty one; callers that must tell them
    // apart test ValidSlot first.
    return ValidSlot(slotID) ? Slots[static_cast<size_t>(slotID)].itemData.get() : nullptr;
}

std::shared_ptr<Item> Inventory::GetSlotItem(int slotID) const {
    const Stack* stack = ItemDataOfSlot(slotID);
    return stack ? stack->item : nullptr;
}

bool Inventory::IsItemInSlot(int slotID, int itemID) const {
    const Stack* stack = ItemDataOfSlot(slotID);
    return stack && stack->itemID == itemID;
}

bool Inventory::IsAnyItemInSlot(int slotID) const { return ItemDataOfSlot(slotID) != nullptr; }

int Inventory::GetItemSlotID(int itemID, bool reverse) const {
    const int count = static_cast<int>(Slots.size());
    for (int k = 0; k < count; ++k) {
        // With five slots in reverse, k runs from 0 to 4 while i runs from 4 down to 0. The index
        // returned serves directly as the slot ID.
        const int i = reverse ? count - 1 - k : k;
        if (IsItemInSlot(i, itemID)) return i;
    }
    return -1;
}

Inventory::Slot* Inventory::FirstPopulatedSlot() {
    for (Slot& slot : Slots)
        if (slot.itemData) return &slot;
    return nullptr;
}

// ---- Registration -------------------------------------------------------------------------------

void Inventory::InventorySettings::Reflect(engine::TypeBuilder<InventorySettings>& type) {
    // Uses the same limit that OnCreate and ExpandSlots enforce, so the three must change
    // together.
    type.Field("SlotAmount", &InventorySettings::SlotAmount).Range(0, SlotLimit);
    // The lower bound of 1 matches the check in OnCreate, which builds no slots for 0 or less.
    type.Field("SlotsInRow", &InventorySettings::SlotsInRow).Range(1, 1000);
    type.Field("MaxSlots", &InventorySettings::MaxSlots).Range(0, 1000);
    type.Field("DropStrength", &InventorySettings::DropStrength);
    type.Field("TakeBackOneByOne", &InventorySettings::TakeBackOneByOne);
}

void Inventory::StartingItem::Reflect(engine::TypeBuilder<StartingItem>& type) {
    type.Field("itemID", &StartingItem::itemID);
    // Values below 2, negative ones included, are added as a single unit.
    type.Field("amount", &StartingItem::amount);
    type.Field("autoShortcut", &StartingItem::autoShortcut);
    type.Field("data", &StartingItem::data);
}

void Inventory::StartingItems::Reflect(engine::TypeBuilder<StartingItems>& type) {
    type.Field("startingItems", &StartingItems::startingItems);
}

void Inventory::InventoryPanels::Reflect(engine::TypeBuilder<InventoryPanels>& type) {
    type.Field("ContainterPanel", &InventoryPanels::ContainterPanel);
    type.Field("ItemInfoPanel", &InventoryPanels::ItemInfoPanel);
    type.Field("ContexPanel", &InventoryPanels::ContexPanel);
    // May be left empty: MakeSlot then hangs the slots on the inventory's own object.
    type.Field("SlotsContent", &InventoryPanels::SlotsContent);
    type.Field("ContainterContent", &InventoryPanels::ContainterContent);
}

void Inventory::InventoryPrefabs::Reflect(engine::TypeBuilder<InventoryPrefabs>& type) {
    // This prefab and ItemPrefab are optional, since MakeSlot and MakeItemWidget create a plain
    // object and add the component themselves.
    type.Field("SlotPrefab", &InventoryPrefabs::SlotPrefab);
    type.Field("ItemPrefab", &InventoryPrefabs::ItemPrefab);
    type.Field("ContainerItemPrefab", &InventoryPrefabs::ContainerItemPrefab);
}

void Inventory::ContentObjects::Reflect(engine::TypeBuilder<ContentObjects>& type) {
    type.Field("ItemLabel", &ContentObjects::ItemLabel);
    type.Field("ItemDescription", &ContentObjects::ItemDescription);
    type.Field("ContainerNameText", &ContentObjects::ContainerNameText);
    type.Field("ContainerCapacityText", &ContentObjects::ContainerCapacityText);
    type.Field("InventoryNotification", &ContentObjects::InventoryNotification);
}

void Inventory::ContextButtons::Reflect(engine::TypeBuilder<ContextButtons>& type) {
    type.Field("contexUse", &ContextButtons::contexUse);
    type.Field("contexCombine", &ContextButtons::contexCombine);
    type.Field("contexExamine", &ContextButtons::contexExamine);
    type.Field("contexDrop", &ContextButtons::contexDrop);
    type.Field("contexStore", &ContextButtons::contexStore);
    type.Field("contexShortcut", &ContextButtons::contexShortcut);
    type.Field("contexRemovable", &ContextButtons::contexRemovable);
}

void Inventory::InventoryColoring::Reflect(engine::TypeBuilder<InventoryColoring>& type) {
    type.Field("ContextNormal", &InventoryColoring::ContextNormal);
    type.Field("ContextSelected", &InventoryColoring::ContextSelected);
    type.Field("SlotDisabled", &InventoryColoring::SlotDisabled);
    type.Field("ItemDisabled", &InventoryColoring::ItemDisabled);
}

void Inventory::SlotSprites::Reflect(engine::TypeBuilder<SlotSprites>& type) {
    type.Field("SlotWithItem", &SlotSprites::SlotWithItem);
    type.Field("SlotSelected", &SlotSprites::SlotSelected);
    type.Field("SlotFrameEmpty", &SlotSprites::SlotFrameEmpty);
    type.Field("SlotFrameItem", &SlotSprites::SlotFrameItem);
}

void Inventory::ControlsSettings::Reflect(engine::TypeBuilder<ControlsSettings>& type) {
    type.Field("ShortcutActions", &ControlsSettings::ShortcutActions);
}

// The strings are the names that data refers to, so changing a method's string here would leave a
// button bound to the old name without its target.
void Inventory::Reflect(engine::TypeBuilder<Inventory>& type) {
    type.Field("inventoryDatabase", &Inventory::inventoryDatabase);
    type.Field("settings", &Inventory::settings);
    type.Field("startingItems", &Inventory::startingItems);
    type.Field("cpSettings", &Inventory::cpSettings);
    type.Field("panels", &Inventory::panels);
    type.Field("prefabs", &Inventory::prefabs);
    type.Field("content", &Inventory::content);
    type.Field("context", &Inventory::context);
    type.Field("coloring", &Inventory::coloring);
    type.Field("slotSprites", &Inventory::slotSprites);
    // The context menu's buttons are bound to these in data.
    type.Method("UseSelectedItem", &Inventory::UseSelectedItem);
    type.Method("CombineItem", &Inventory::CombineItem);
    type.Method("ExamineItem", &Inventory::ExamineItem);
    type.Method("DropItemGround", &Inventory::DropItemGround);
    type.Method("StoreSelectedItem", &Inventory::StoreSelectedItem);
    type.Method("BindShortcutItem", &Inventory::BindShortcutItem);
    type.Method("RemoveSelectedItem", &Inventory::RemoveSelectedItem);
    type.Method("ResetInventory", &Inventory::ResetInventory);
}

}  // namespace Vorlun::Systems
