#pragma once

#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/EventHandlers.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Vorlun::UI {

// The item widget in a slot: draws one stack of the inventory's model (amount, shortcut mark)
// and can be dragged onto another slot.
class InventoryItemData : public engine::Component,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler {
public:
    engine::Ref<Systems::Inventory> inventory;
    // The stack drawn; the model's record, shared with its slot.
    std::shared_ptr<Systems::Inventory::Stack> model;
    engine::Ref<engine::Text> textAmount;  // the slot's amount text
    engine::Ref<engine::Image> ShortcutImg;
    bool isDraggable = true;
    bool isMoving = false;  // moved with the gamepad
    bool itemDrag = false;  // dragged with the pointer

    // The model's fields, read through the stack.
    int itemID() const { return model ? model->itemID : -1; }
    int slotID() const { return model ? model->slotID : -1; }
    int itemAmount() const { return model ? model->itemAmount : 0; }
    const std::string& shortcut() const;
    std::shared_ptr<Systems::Item> item() const { return model ? model->item : nullptr; }
    std::shared_ptr<ItemData> data() const { return model ? model->data : nullptr; }

    void InitializeData();
    // The slot's amount text for a stack: weapons and bullets always, others from 2 up, none at 1;
    // below 1 the text is left as it was (none).
    static std::optional<std::string> AmountText(const Systems::Item& item, int amount);

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<InventoryItemData>& type);
};

}  // namespace Vorlun::UI
