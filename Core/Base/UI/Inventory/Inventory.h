#pragma once

#include "Core/Base/UI/Inventory/InventoryItem.h"
#include "Core/Base/UI/Inventory/InventoryScriptable.h"
#include "Core/Base/UI/Inventory/Item.h"
#include "Core/Base/UI/Inventory/ItemData.h"
#include "Core/Base/UI/Inventory/ItemDataPair.h"
#include "Core/Helpers/Singleton.h"

#include "Core/Base/UI/Inventory/ContainerItemData.h"

#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"

#include <nlohmann/json.hpp>

#include <map>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class MenuController;

namespace engine {
class Image;
class Text;
class Sprite;
struct InputActionContext;
}  // namespace engine

namespace Kestrane::Helpers {
class Fader;
}

namespace Vorlun::UI {
class InventorySlot;
class InventoryItemData;
class InventoryContex;
class ContainerItem;
}  // namespace Vorlun::UI

namespace Vorlun::Player {
class HealthManager;
class ItemSwitcher;
}  // namespace Vorlun::Player

namespace Vorlun::Systems {

class ItemsContainer;
class ObjectiveManager;
class ScriptManager;
class Vorlun_GameManager;
struct ContainerItemData;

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
        // The item widget drawing this stack; made with the stack, destroyed with it.
        engine::Ref<UI::InventoryItemData> widget;
    };

    // One slot of the grid; empty while it holds no stack.
    struct Slot {
        int slotID = 0;
        std::shared_ptr<Item> slotItem;
        std::shared_ptr<Stack> itemData;
        // The slot widget: the flags the screen and the item operations set, and the drawing.
        engine::Ref<UI::InventorySlot> widget;
    };

    // One shortcut binding.
    struct ShortcutModel {
        std::shared_ptr<Item> item;
        int slot = -1;
        std::string shortcut;
        ShortcutModel(std::shared_ptr<Item> item, int slot, std::string control)
            : item(std::move(item)), slot(slot), shortcut(std::move(control)) {}
    };

    // Screen groups, all editor-set.
    struct InventoryPanels {
        engine::Ref<engine::GameObject> ContainterPanel;
        engine::Ref<engine::GameObject> ItemInfoPanel;
        engine::Ref<engine::GameObject> ContexPanel;  // its direct children are the menu's buttons
        engine::Ref<engine::GameObject> SlotsContent;
        engine::Ref<engine::GameObject> ContainterContent;
        static void Reflect(engine::TypeBuilder<InventoryPanels>& type);
    };
    // Inactive scene objects copied for the slots, the item widgets and the container rows. A
    // missing template gives a bare object carrying only the widget component.
    struct InventoryPrefabs {
        engine::Ref<engine::GameObject> SlotPrefab;
        engine::Ref<engine::GameObject> ItemPrefab;
        engine::Ref<engine::GameObject> ContainerItemPrefab;
        static void Reflect(engine::TypeBuilder<InventoryPrefabs>& type);
    };
    struct ContentObjects {
        engine::Ref<engine::Text> ItemLabel;
        engine::Ref<engine::Text> ItemDescription;
        engine::Ref<engine::Text> ContainerNameText;
        engine::Ref<engine::Text> ContainerCapacityText;
        engine::Ref<engine::Image> InventoryNotification;  // its first child text shows the message
        static void Reflect(engine::TypeBuilder<ContentObjects>& type);
    };
    struct ContextButtons {
        engine::Ref<UI::InventoryContex> contexUse;
        engine::Ref<UI::InventoryContex> contexCombine;
        engine::Ref<UI::InventoryContex> contexExamine;
        engine::Ref<UI::InventoryContex> contexDrop;
        engine::Ref<UI::InventoryContex> contexStore;
        engine::Ref<UI::InventoryContex> contexShortcut;
        engine::Ref<UI::InventoryContex> contexRemovable;
        static void Reflect(engine::TypeBuilder<ContextButtons>& type);
    };
    struct InventoryColoring {
        engine::Color ContextNormal;
        engine::Color ContextSelected;
        engine::Color SlotDisabled;
        engine::Color ItemDisabled;
        static void Reflect(engine::TypeBuilder<InventoryColoring>& type);
    };
    struct SlotSprites {
        std::shared_ptr<engine::Sprite> SlotWithItem;
        std::shared_ptr<engine::Sprite> SlotSelected;
        std::shared_ptr<engine::Sprite> SlotFrameEmpty;
        std::shared_ptr<engine::Sprite> SlotFrameItem;
        static void Reflect(engine::TypeBuilder<SlotSprites>& type);
    };
    // The shortcut actions of the "Default" map, in order of preference.
    struct ControlsSettings {
        std::vector<std::string> ShortcutActions;
        static void Reflect(engine::TypeBuilder<ControlsSettings>& type);
    };

    // Model
    std::shared_ptr<InventoryScriptable> inventoryDatabase;
    InventorySettings settings;
    StartingItems startingItems;
    ControlsSettings cpSettings;
    InventoryPanels panels;
    InventoryPrefabs prefabs;
    ContentObjects content;
    ContextButtons context;
    InventoryColoring coloring;
    SlotSprites slotSprites;
    std::vector<std::shared_ptr<Item>> ListOfItems;  // item ID = position
    std::vector<Slot> Slots;                         // slot ID = position
    std::vector<SlotGrid> SlotsGrid;
    std::vector<InventoryItem> ItemsCache;  // one entry per stack made by an add
    std::vector<ShortcutModel> Shortcuts;
    std::vector<ContainerItemData> FixedContainerData;
    int selectedSlotID = -1;
    int selectedSwitcherID = -1;
    // Set while the inventory screen shows or the game is paused.
    bool preventUse = false;

    // Screen state
    bool isNavDisabled = false;
    bool inventoryOpened = false;
    bool isContexVisible = false;
    std::vector<engine::Ref<UI::InventoryContex>> InventoryContexts;
    int selectedContex = 0;
    engine::Ref<UI::InventoryItemData> itemToMove;
    bool isDragging = false;
    bool isStoring = false;
    bool isContainerFixed = false;
    engine::Ref<ItemsContainer> currentContainer;
    std::vector<engine::Ref<UI::ContainerItem>> ContainterItemsCache;
    engine::Ref<UI::ContainerItem> selectedCoItem;
    bool isNavContainer = false;
    bool fadeNotification = false;

    // Item selection and combination
    engine::Ref<engine::Component> IItemSelectComponent;
    engine::Ref<UI::InventorySlot> firstCandidate;

    // Shortcut binding mode
    bool isShortcutBind = false;
    int selectedBind = -1;
    std::string bindControl;
    bool isBindPressed = false;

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

    // The scene's starting items, each unless the inventory already holds it. Also called by the
    // save game when a restore it announced fails.
    void AddStartingItems();

    // Every stack of the item gets this amount.
    void SetItemAmount(int ID, int Amount);
    // Adds slots at the end; a count of 0 or less changes nothing, one past SlotLimit is refused.
    void ExpandSlots(int SlotsAmount);

    // ---- Item use, combine, drop, examine, selection
    void UseSelectedItem();
    void UseItem(int slotItem);
    void CombineItem();
    void CombineWith(std::shared_ptr<Item> SecondItem, int slotID);
    bool HasCombinePartner(const Item& item) const;
    void DropItemGround();
    void ExamineItem();
    void OnInventorySelect(const std::vector<int>& selectableItems, const std::vector<std::string>& tags,
                           engine::Component* script, const std::string& selectText, const std::string& nullText);
    void OnInventorySelect(engine::Component* script, const std::string& selectText, const std::string& nullText);

    // ---- Shortcuts
    void BindShortcutItem();
    void ShortcutBind(int itemID, int slotID, const std::string& control);
    void UpdateShortcut(const std::string& control, int newSlotID);
    std::string AutoBindShortcut(int slotID, int itemID);

    // ---- Screen
    void ShowContexMenu(bool show, std::shared_ptr<Item> item = nullptr, int slot = -1, bool ctx_use = false,
                        bool ctx_combine = false, bool ctx_examine = false, bool ctx_drop = false,
                        bool ctx_shortcut = false, bool ctx_store = false, bool ctx_remove = false);
    void ResetInventory();
    void ResetSlotProperties(bool exceptSelected);
    void SetSlotsState(bool state, const std::vector<engine::GameObject*>& except = {});
    void Deselect(int slotID);
    void ShowNotification(const std::string& text);
    void ShowNotificationFixed(const std::string& text);

    // ---- Containers
    void ShowInventoryContainer(ItemsContainer* container, const std::vector<ContainerItemData>& containerItems,
                                const std::string& name);
    void ShowFixedInventoryContainer(const std::string& name);
    void TakeBackToInventory(UI::ContainerItem* coitem);
    void StoreSelectedItem();
    void StoreFixedContainerItem(std::shared_ptr<Item> item, int amount, std::shared_ptr<UI::ItemData> custom);
    UI::ContainerItem* GetContainerItem(int id) const;
    // Item ID -> {"item_amount", "item_custom"}; a repeated ID keeps every entry (see the source).
    nlohmann::ordered_json GetFixedContainerData() const;
    void DeselectContainerItem();
    // Makes a container row for the entry under ContainterContent and appends it to the rows.
    UI::ContainerItem* MakeContainerRow(const ContainerItemData& entry);

    // ---- Gamepad navigation ("UI" map)
    void OnNavigateAlt(const engine::InputActionContext& context);
    void OnInventoryMove(const engine::InputActionContext& context);
    void OnSubmit(const engine::InputActionContext& context);
    void OnCancel(const engine::InputActionContext& context);

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<Inventory>& type);

private:
    // Tests reach the private steps through these, one per test file.
    friend struct InventoryUseTestAccess;
    friend struct InventoryShortcutsTestAccess;
    friend struct InventoryNavigationTestAccess;
    friend struct InventoryScreenTestAccess;
    friend struct InventoryContainersTestAccess;

    Stack* ItemDataOfSlot(int slotID) const;
    std::shared_ptr<Item> GetSlotItem(int slotID) const;
    bool IsItemInSlot(int slotID, int itemID) const;
    bool IsAnyItemInSlot(int slotID) const;
    int GetItemSlotID(int itemID, bool reverse) const;
    Slot* FirstPopulatedSlot();
    // The slot's widget, or none.
    UI::InventorySlot* SlotWidget(int slotID) const;

    // Item use
    void TriggerItemAction(int itemSlot, int switcherID);
    bool IsCombineSlot(int slotID) const;
    bool CanAnyCombine(const Item& item) const;
    void WaitForRemoveAddItem(int oldItemSlot, int newItem);

    // Shortcuts: binding and polling, run by the per-frame update.
    void UpdateShortcuts();
    std::string IsSpecificActionPressed(const std::vector<std::string>& specificActions);

    // Screen
    void ClosingReset();
    void UpdateScreen();
    void HideContexMenu() { ShowContexMenu(false); }

    // Gamepad navigation
    UI::InventorySlot* GetCloseSlot(int selected, bool nextLine);
    // The input facade whose "UI" actions hold uiListeners_; another facade's actions are not ours.
    engine::Ref<engine::Component> uiFacade_;

    bool ValidSlot(int slotID) const { return slotID >= 0 && slotID < static_cast<int>(Slots.size()); }
    // The run-time item, or none after an error line naming `operation`.
    std::shared_ptr<Item> ItemOrError(int itemID, const char* operation) const;
    void MakeSlot();
    // The item widget object of a new stack, under its slot object.
    void MakeItemWidget(Stack& stack);
    // A new stack in an empty slot, with its cache entry.
    Stack& PlaceStack(int slotID, const std::shared_ptr<Item>& item, int amount,
                      const std::shared_ptr<UI::ItemData>& customData);
    // One unit of a stackable item unless `all`; else the whole stack.
    void TakeFromSlot(int slotID, bool all, const std::shared_ptr<UI::ItemData>& cacheData);
    void RemoveStack(int slotID, const std::shared_ptr<UI::ItemData>& cacheData);
    void RemoveFromCache(const Item& item, const std::shared_ptr<UI::ItemData>& customData);
    void OnInitTexts();

    int nextRow_ = 0;
    int nextColumn_ = 0;
    std::vector<int> uiListeners_;  // the four "UI" action subscriptions
    static inline bool isInitialized_ = false;
    // The inventory that set the flag; an older one going away leaves it alone.
    static inline engine::Ref<Inventory> initializedBy_;
};

}  // namespace Vorlun::Systems
