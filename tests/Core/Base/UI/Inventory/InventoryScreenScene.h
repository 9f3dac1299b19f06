/*
 * Builds a whole inventory screen out of objects made in code and lets tests work it as a pointer
 * would. Build has to be called first: it makes the slot and item templates, then the inventory
 * that uses them, then the menu buttons, texts, notification strip and manager, and ends with one
 * frame. The pointer fields are null until then. Tests act through Tap and Drag, which call the
 * pointer handlers directly, and look at the outcome through the slot, stack and widget getters,
 * the list of shown buttons and the count of calls per button.
 */
#pragma once

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/InventoryContex.h"
#include "Core/Base/UI/Inventory/InventoryItemData.h"
#include "Core/Base/UI/Inventory/InventorySlot.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/PointerEventData.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testinv {

using Vorlun::Systems::Item;
using Vorlun::UI::InventoryContex;
using Vorlun::UI::InventoryItemData;
using Vorlun::UI::InventorySlot;

// Toggle uses these values as indices into ListOfItems, so each one has to be the item's position
// in that list.
enum : int { Note = 0, Coin = 1, Pistol = 2, Ammo = 3, Lamp = 4 };
constexpr int LampSwitcher = 3;

// Panel order of the menu buttons.
enum Button : int { Use = 0, Combine, Examine, Drop, Store, Shortcut, Remove, ButtonCount };

// An inventory with the screen's objects laid out as the HUD template does: slots made from a
// template (frame image; first child the background image, whose first child is the amount text),
// item widgets from a template (image, canvas group, first child the shortcut mark), the seven
// menu buttons under the menu panel, the information texts and the notification strip.
class InventoryScreenScene : public testhost::EngineTest {
public:
    // The number of slots and settings.MaxSlots are passed separately and are equal by default. A
    // test that wants them to differ has to give all three arguments, as maxSlots comes last.
    void Build(int slots = 8, int inRow = 4, int maxSlots = 8) {
        engine::GameObject* panel = Spawn("InventoryPanel");
        grid = Spawn("Slots", panel);

        engine::GameObject* slotTemplate = Spawn("SlotTemplate");
        // The template is a source for copies and not a slot itself, so it is kept inactive, as is
        // the item template below.
        slotTemplate->SetActive(false);
        engine::RectTransform::Ensure(*slotTemplate).SetSizeDelta({100, 100});
        auto* frame = slotTemplate->AddComponent<engine::Image>();
        engine::GameObject* background = Spawn("Background", slotTemplate);
        auto* backgroundImage = background->AddComponent<engine::Image>();
        auto* amount = Spawn("Amount", background)->AddComponent<engine::Text>();
        auto* slot = slotTemplate->AddComponent<InventorySlot>();
        slot->SlotFrame = frame;
        slot->SlotBackground = backgroundImage;
        slot->ItemAmount = amount;

        engine::GameObject* itemTemplate = Spawn("ItemTemplate");
        itemTemplate->SetActive(false);
        itemTemplate->AddComponent<engine::Image>();
        itemTemplate->AddComponent<engine::CanvasGroup>();
        itemTemplate->AddComponent<InventoryItemData>();
        Spawn("Mark", itemTemplate)->AddComponent<engine::Image>();

        auto database = Database({{Note},
                                  {Coin, ItemType::Normal, true},
                                  {Pistol, ItemType::Weapon},
                                  {Ammo, ItemType::Bullets},
                                  {Lamp, ItemType::Normal, false, LampSwitcher}});
        // Each record gets a sprite object of its own, so comparing pointers tells which item's
        // picture an image shows.
        for (auto& record : database->ItemDatabase) record.itemSprite = std::make_shared<engine::Sprite>();
        // The callback captures the templates and maxSlots, which are locals of Build, by
        // reference. It may therefore run only while Build is still running and must not be stored
        // for later.
        inventory = AddInventory(*Spawn("Inventory"), database, slots, inRow, [&](Inventory& inv) {
            inv.settings.MaxSlots = maxSlots;
            inv.panels.SlotsContent = grid;
            inv.prefabs.SlotPrefab = slotTemplate;
            inv.prefabs.ItemPrefab = itemTemplate;
            inv.slotSprites.SlotWithItem = withItem;
            inv.slotSprites.SlotSelected = selected;
            inv.slotSprites.SlotFrameEmpty = frameEmpty;
            inv.slotSprites.SlotFrameItem = frameItem;
            inv.coloring.SlotDisabled = slotDisabled;
            inv.coloring.ItemDisabled = itemDisabled;
            inv.coloring.ContextNormal = contextNormal;
            inv.coloring.ContextSelected = contextSelected;
        });

        // Made once the inventory exists: the buttons find it when created.
        menu = Spawn("ContexPanel", panel);
        engine::RectTransform::Ensure(*menu);
        // The order has to match the Button enum, because i picks the name, the entry in buttons
        // and the entry in invoked alike. A name out of place would make ShownButtons report the
        // wrong button.
        const char* names[ButtonCount] = {"Use", "Combine", "Examine", "Drop", "Store", "Shortcut", "Remove"};
        for (int i = 0; i < ButtonCount; ++i) {
            engine::GameObject* object = Spawn(names[i], menu);
            auto* image = object->AddComponent<engine::Image>();
            buttons[static_cast<size_t>(i)] = object->AddComponent<InventoryContex>();
            buttons[static_cast<size_t>(i)]->ContexImage = image;
            // i is captured by value, so each button counts in its own entry: Examine is 2 and
            // raises invoked[2]. The captured this means the event must not fire after the scene
            // is gone.
            buttons[static_cast<size_t>(i)]->OnSelect.AddListener([this, i] { ++invoked[static_cast<size_t>(i)]; });
        }
        inventory->context.contexUse = buttons[Use];
        inventory->context.contexCombine = buttons[Combine];
        inventory->context.contexExamine = buttons[Examine];
        inventory->context.contexDrop = buttons[Drop];
        inventory->context.contexStore = buttons[Store];
        inventory->context.contexShortcut = buttons[Shortcut];
        inventory->context.contexRemovable = buttons[Remove];
        inventory->panels.ContexPanel = menu;

        info = Spawn("ItemInfo", panel);
        label = Spawn("Label", info)->AddComponent<engine::Text>();
        description = Spawn("Description", info)->AddComponent<engine::Text>();
        inventory->panels.ItemInfoPanel = info;
        inventory->content.ItemLabel = label;
        inventory->content.ItemDescription = description;

        strip = Spawn("Notification", panel)->AddComponent<engine::Image>();
        // The channels all differ and alpha starts at 0, so a test can tell a change of alpha
        // alone from one that replaces the whole colour.
        strip->color = engine::Color(0.2f, 0.3f, 0.4f, 0);
        // Unlike the label and the description, this text is not handed to the inventory; it is
        // only placed as a child of the strip, which is.
        message = Spawn("Message", &strip->gameObject())->AddComponent<engine::Text>();
        inventory->content.InventoryNotification = strip;

        engine::GameObject* managerObject = Spawn("GameManager");
        managerObject->SetActive(false);  // only its flags are read
        manager = managerObject->AddComponent<Vorlun::Systems::Vorlun_GameManager>();
        manager->isInventoryShown = true;
        inventory->gameManager = manager;
        // Runs a frame only after every reference above is set, so tests begin with a wired
        // inventory that is past its first frame.
        Step();
    }

    engine::GameObject* Object(std::string name, engine::GameObject* parent = nullptr) {
        return Spawn(std::move(name), parent);
    }
    InventorySlot* SlotAt(int id) const { return inventory->Slots[static_cast<size_t>(id)].widget.Get(); }
    // Null for an empty slot. The slot keeps ownership, so the pointer should not be held across a
    // step that may remove or replace the stack.
    Inventory::Stack* StackAt(int id) const { return inventory->Slots[static_cast<size_t>(id)].itemData.get(); }
    // Null both for an empty slot and for a stack without a widget, so callers need only one
    // check.
    InventoryItemData* WidgetAt(int id) const {
        Inventory::Stack* stack = StackAt(id);
        return stack ? stack->widget.Get() : nullptr;
    }
    engine::Text* AmountAt(int id) const { return SlotAt(id)->ItemAmount.Get(); }

    // The item's switches, replaced for every stack of it.
    void Toggle(int itemID, const std::function<void(Item::Mapper::Toggles&)>& edit) {
        // Copies the switches, edits the copy and swaps the pointer, so anything still holding the
        // old object keeps the old values. The edit shows only to code that reads through
        // ListOfItems afterwards.
        auto toggles = std::make_shared<Item::Mapper::Toggles>(*inventory->ListOfItems[static_cast<size_t>(itemID)]->Toggles);
        edit(*toggles);
        inventory->ListOfItems[static_cast<size_t>(itemID)]->Toggles = toggles;
    }

    void Tap(int slotID) {
        // Press and release share one event object, as in a real tap, so whatever the press writes
        // into it is there for the release.
        engine::PointerEventData data;
        SlotAt(slotID)->OnPointerDown(data);
        SlotAt(slotID)->OnPointerUp(data);
    }

    // The event order of a pointer drag: start, move, drop on the slot under the pointer (none
    // outside the grid), end.
    void Drag(int fromSlot, InventorySlot* dropOn) {
        // Looked up once, before any event, because the drop may change what fromSlot holds, and
        // the end of the drag belongs to the widget that began it.
        InventoryItemData* widget = WidgetAt(fromSlot);
        // A failure here leaves only Drag; the calling test runs on unless it checks
        // HasFatalFailure.
        ASSERT_NE(widget, nullptr);
        engine::PointerEventData data;
        // Tells the slot's OnDrop which widget is being dropped. The target is chosen by dropOn
        // and not by the position, which stays the same for every drag.
        data.pointerDrag = &widget->gameObject();
        data.position = {640, 360};
        widget->OnBeginDrag(data);
        widget->OnDrag(data);
        if (dropOn) dropOn->OnDrop(data);
        widget->OnEndDrag(data);
    }

    std::vector<std::string> ShownButtons() const {
        std::vector<std::string> names;
        // Names come in the order of the inventory's list, with empty references skipped: a list
        // of Use, an empty one and Drop gives {"Use", "Drop"}.
        for (const auto& button : inventory->InventoryContexts)
            if (button.Get()) names.push_back(button->gameObject().name());
        return names;
    }

    // These pointers do not own anything; the objects come from Spawn and must not be deleted
    // here.
    Inventory* inventory = nullptr;
    Vorlun::Systems::Vorlun_GameManager* manager = nullptr;
    engine::GameObject* grid = nullptr;
    engine::GameObject* menu = nullptr;
    engine::GameObject* info = nullptr;
    engine::Text* label = nullptr;
    engine::Text* description = nullptr;
    engine::Image* strip = nullptr;
    engine::Text* message = nullptr;
    std::array<InventoryContex*, ButtonCount> buttons{};
    // Calls per button, indexed by Button. The braces start every count at 0, and Build does not
    // reset them.
    std::array<int, ButtonCount> invoked{};

    // Four separate objects without content: a test tells them apart by pointer, so no two may
    // share one sprite.
    std::shared_ptr<engine::Sprite> withItem = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> selected = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> frameEmpty = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> frameItem = std::make_shared<engine::Sprite>();
    engine::Color slotDisabled{0.5f, 0.5f, 0.5f, 1};
    engine::Color itemDisabled{0.25f, 0.25f, 0.25f, 1};
    engine::Color contextNormal{0.1f, 0.1f, 0.1f, 1};
    engine::Color contextSelected{0.9f, 0.6f, 0.1f, 1};
};

}  // namespace testinv
