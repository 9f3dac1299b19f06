#pragma once

#include "Core/Base/UI/Inventory/InventoryItem.h"
#include "Core/Base/UI/Inventory/InventoryScriptable.h"
#include "Core/Base/UI/Inventory/Item.h"
#include "Core/Base/UI/Inventory/ItemData.h"
#include "Core/Base/UI/Inventory/ItemDataPair.h"
#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class MenuController;

namespace Kestrane::Helpers {
class Fader;
}

namespace Vorlun::Player {
class HealthManager;
class ItemSwitcher;
}  // namespace Vorlun::Player

namespace Vorlun::Systems {

class ObjectiveManager;
class ScriptManager;
class Vorlun_GameManager;

// The player's item slots and every item request of the game by item ID. The slots are plain
// records changed at once; the screen's widgets only draw them.
class Inventory : public Singleton<Inventory> {
public:
    // Custom-data keys.
    static constexpr const char* ITEM_VALUE = "Value";
    static constexpr const char* ITEM_PATH = "Path";
    static constexpr const char* ITEM_TAG = "Tag";
    static constexpr const char* ITEM_COMBINE = "CanCombine";
    static constexpr const char* ITEM_USE = "CanUse";
    static constexpr const char* ITEM_STARTING = "StartingItem";
    // Far beyond any screen; a scene or save asking for more is refused rather than allocated.
    static constexpr int SlotLimit = 1000;

    struct InventorySettings {
        int SlotAmount = 0;
        int SlotsInRow = 0;
        int MaxSlots = 0;  // enforced by the backpack pick-up
        int DropStrength = 0;
        bool TakeBackOneByOne = false;
        static void Reflect(engine::TypeBuilder<InventorySettings>& type);
    };

    struct StartingItem {
        int itemID = 0;
        int amount = 0;
        bool autoShortcut = false;
        std::vector<ItemDataPair> data;
        static void Reflect(engine::TypeBuilder<StartingItem>& type);
    };

    struct StartingItems {
        std::vector<StartingItem> startingItems;
        static void Reflect(engine::TypeBuilder<StartingItems>& type);
    };

    struct SlotGrid {
        int row = 0;
        int column = 0;
        int slotID = 0;
        SlotGrid(int row, int column, int id) : row(row), column(column), slotID(id) {}
    };

    // One stack: what a slot's item widget draws.
    struct Stack {
        std::shared_ptr<Item> item;
        std::shared_ptr<UI::ItemData> data;  // never none
        int itemID = -1;
        int slotID = -1;
        std::string itemTitle;
        int itemAmount = 1;
        std::string shortcut;  // bound action name, empty when none
    };

    // One slot of the grid; empty while it holds no stack.
    struct Slot {
        int slotID = 0;
        std::shared_ptr<Item> slotItem;
        std::shared_ptr<Stack> itemData;
    };

    // One shortcut binding.
    struct ShortcutModel {
        std::shared_ptr<Item> item;
        int slot = -1;
        std::string shortcut;
        ShortcutModel(std::shared_ptr<Item> item, int slot, std::string control)
            : item(std::move(item)), slot(slot), shortcut(std::move(control)) {}
    };

    // Model
    std::shared_ptr<InventoryScriptable> inventoryDatabase;
    InventorySettings settings;
    StartingItems startingItems;
    std::vector<std::shared_ptr<Item>> ListOfItems;  // item ID = position
    std::vector<Slot> Slots;                         // slot ID = position
    std::vector<SlotGrid> SlotsGrid;
    std::vector<InventoryItem> ItemsCache;  // one entry per stack made by an add
    std::vector<ShortcutModel> Shortcuts;
    int selectedSlotID = -1;
    int selectedSwitcherID = -1;
    // Set while the inventory screen shows or the game is paused.
    bool preventUse = false;

    // Neighbours, found at set-up.
    engine::Ref<Vorlun_GameManager> gameManager;
    engine::Ref<ObjectiveManager> objectives;
    engine::Ref<MenuController> menuController;
    engine::Ref<ScriptManager> scriptManager;
    engine::Ref<Player::ItemSwitcher> itemSwitcher;
    engine::Ref<Player::HealthManager> healthManager;
    engine::Ref<Kestrane::Helpers::Fader> fader;

    // Texts
    std::string ContainerNoSpace = "No Container Space!";
    std::string InventoryNoSpace = "No Inventory Space!";
    std::string KBShortcutBind = "Select 1, 2, 3, 4 to bind item shortcut.";
    std::string GPShortcutBind = "Select Dpad Button to bind item shortcut.";
    std::string CannotReload = "Cannot reload item yet!";
    std::pair<std::string, std::string> ts_bagCapacity{"GameUI.BagCapacity", "Capacity {0}/{1}"};
    std::pair<std::string, std::string> ts_bagItemCount{"GameUI.BagItemCount", "Items Count: {0}"};

    // Events
    engine::Event<const Stack*> ItemAddedEvent;  // the stack added to, or none
    engine::Event<const Item&> ItemRemoveEvent;
    static inline engine::Event<> OnInventoryInitialized;

    static bool IsInitialized() { return isInitialized_; }
    // Calls `action` once the inventory is set up; at once when it already is.
    static void Subscribe(std::function<void()> action);

    // Adding. Both return the action name of a shortcut bound automatically, else the empty text;
    // `unitsPlaced` (when given) receives the units actually placed.
    std::string AddItem(int itemID, int amount, std::shared_ptr<UI::ItemData> customData = nullptr,
                        bool autoShortcut = false, int* unitsPlaced = nullptr);
    std::string AddItemToSlot(int slotID, int itemID, int amount, std::shared_ptr<UI::ItemData> customData = nullptr,
                              bool autoShortcut = false);

    // Removing.
    void RemoveItem(int ID, bool all = false, bool lastItem = false);
    void RemoveSlotItem(int slotID, bool all = false);
    void RemoveSelectedItem(bool all = false);
    // Takes exactly Amount units (or all that is held), last stack first.
    void RemoveItemAmount(int ID, int Amount);
    void RemoveSelectedItemAmount(int Amount);
    void RemoveAllItems();

    // Questions.
    std::shared_ptr<Item> GetItem(int ID) const;
    bool CheckItemInventory(int ID) const;
    bool CheckItemInventoryStack(int ID) const;
    // True when a held item has this held-item index as its switcher ID.
    bool CheckSwitcherItemInventory(int switcherID) const;
    bool CheckInventorySpace() const;
    bool AnyItemInventroy() const;
    // With slotID 0 or more that slot's stack when it holds itemID; below 0 the first in slot order.
    Stack* ItemDataOfItem(int itemID, int slotID) const;
    Slot* GetSlot(int slotID);
    // The amount of the first stack holding the item, else -1.
    int GetItemAmount(int itemID) const;
    const InventoryItem* GetItemFromCache(int id) const;
    std::shared_ptr<Item> GetNewItem(int ID) const;

    // Every stack of the item gets this amount.
    void SetItemAmount(int ID, int Amount);
    // Adds slots at the end; a count of 0 or less changes nothing, one past SlotLimit is refused.
    void ExpandSlots(int SlotsAmount);

    // Hooks of the shortcuts and the screen.
    std::string AutoBindShortcut(int slotID, int itemID);
    void ResetInventory();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<Inventory>& type);

private:
    Stack* ItemDataOfSlot(int slotID) const;
    std::shared_ptr<Item> GetSlotItem(int slotID) const;
    bool IsItemInSlot(int slotID, int itemID) const;
    bool IsAnyItemInSlot(int slotID) const;
    int GetItemSlotID(int itemID, bool reverse) const;
    Slot* FirstPopulatedSlot();

    bool ValidSlot(int slotID) const { return slotID >= 0 && slotID < static_cast<int>(Slots.size()); }
    // The run-time item, or none after an error line naming `operation`.
    std::shared_ptr<Item> ItemOrError(int itemID, const char* operation) const;
    void MakeSlot();
    // A new stack in an empty slot, with its cache entry.
    Stack& PlaceStack(int slotID, const std::shared_ptr<Item>& item, int amount,
                      const std::shared_ptr<UI::ItemData>& customData);
    // One unit of a stackable item unless `all`; else the whole stack.
    void TakeFromSlot(int slotID, bool all, const std::shared_ptr<UI::ItemData>& cacheData);
    void RemoveStack(int slotID, const std::shared_ptr<UI::ItemData>& cacheData);
    void RemoveFromCache(const Item& item, const std::shared_ptr<UI::ItemData>& customData);
    void OnInitTexts();
    void AddStartingItems();

    int nextRow_ = 0;
    int nextColumn_ = 0;
    static inline bool isInitialized_ = false;
    // The inventory that set the flag; an older one going away leaves it alone.
    static inline engine::Ref<Inventory> initializedBy_;
};

}  // namespace Vorlun::Systems
