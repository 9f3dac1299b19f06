#pragma once

#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/EventHandlers.h"

#include <memory>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Vorlun::UI {

class InventoryItemData;

// The widget of one inventory slot: the flags the screen and the item operations set, drawn once
// per frame from the inventory's slot record; receives presses and drops.
class InventorySlot : public engine::Component,
                      public engine::IDropHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
public:
    int slotID = 0;
    engine::Ref<engine::Image> SlotBackground;
    engine::Ref<engine::Image> SlotFrame;
    engine::Ref<engine::Text> ItemAmount;  // the amount text the item widget writes
    engine::Ref<Systems::Inventory> inventory;

    // Flags
    bool isSelectable = true;
    bool isDraggable = true;
    bool isSelected = false;
    bool contexVisible = false;
    bool itemIsMoving = false;
    bool isCombineCandidate = false;
    bool isItemSelect = false;
    bool isPointerDown = false;

    // The slot's stack in the inventory's model, its item and its item widget; none when empty.
    Systems::Inventory::Stack* stack() const;
    std::shared_ptr<Systems::Item> slotItem() const;
    InventoryItemData* itemData() const;

    void Select();
    void ShowContext();
    void CombineSelect();
    // Moves the item widget on obj into this slot, or swaps it with the one here.
    void PutItem(engine::GameObject* obj);

    void OnDrop(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<InventorySlot>& type);
};

}  // namespace Vorlun::UI
