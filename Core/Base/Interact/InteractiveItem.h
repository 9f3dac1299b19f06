#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <string>

namespace Vorlun::UI {
class ItemData;
}

namespace Vorlun::Systems {

// A world item; here only what the HUD, the held items and the inventory use of it.
class InteractiveItem : public engine::Component {
public:
    // Stored in data as ints: only append.
    enum class ItemType { OnlyExamine = 0, GenericItem = 1, InventoryItem = 2, SwitcherItem = 3, BackpackExpand = 4 };
    enum class ExamineType { None = 0, Object = 1, AdvancedObject = 2, Paper = 3 };
    enum class DisableType { None = 0, DisableRenderer = 1, DisableObject = 2, Destroy = 3 };

    // One key-glyph row of a pick-up hint.
    struct MessageTip {
        std::string InputAction;
        std::string Message;

        static void Reflect(engine::TypeBuilder<MessageTip>& type) {
            type.Field("InputAction", &MessageTip::InputAction);
            type.Field("Message", &MessageTip::Message);
        }
    };

    std::shared_ptr<UI::ItemData> itemData;  // the custom data that goes into the inventory
    ItemType itemType = ItemType::GenericItem;
    ExamineType examineType = ExamineType::None;
    DisableType disableType = DisableType::None;
    std::string titleOrMsg;
    std::string examineTitle;
    int inventoryID = 0;
    int itemAmount = 1;
    bool useItemTitle = false;
    // Whether the item wants a floating icon.
    bool floatingIcon = true;

    // Makes a hidden world item usable again.
    void EnableObject();
    // Takes the title from the inventory's record of `inventoryID`.
    void OnInventoryItemUpdate();

    static void Reflect(engine::TypeBuilder<InteractiveItem>& type);
};

}  // namespace Vorlun::Systems
