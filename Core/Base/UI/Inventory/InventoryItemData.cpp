/*
 * Draws one inventory stack inside its slot and lets the pointer drag it elsewhere. Each frame the
 * widget reads the shared model record and refreshes the shortcut mark and the slot's amount text.
 * A drag lifts the widget out of its slot, follows the pointer, and on release puts it back under
 * whichever slot the model then names. The itemDrag flag suspends the drawing in between.
 */
#include "Core/Base/UI/Inventory/InventoryItemData.h"

#include "Core/Base/UI/Inventory/InventorySlot.h"

#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

#include <optional>

#include <string>

namespace Vorlun::UI {

namespace {

// The slot's amount text: the text on the first child of the first child of the widget's slot.
engine::Text* SlotAmountText(const engine::GameObject& widget) {
    engine::GameObject* slot = widget.parent();
    if (!slot || slot->childCount() == 0) return nullptr;
    engine::GameObject* holder = slot->GetChild(0);
    if (!holder || holder->childCount() == 0) return nullptr;
    engine::GameObject* amount = holder->GetChild(0);
    return amount ? amount->GetComponent<engine::Text>() : nullptr;
}

// Skips the write when the text is the same, since OnFrame calls this every frame.
void SetTextIfChanged(engine::Text& text, const std::string& value) {
    if (text.text() != value) text.SetText(value);
}

// With raycasts blocked the widget would catch the pointer itself and hide the slot beneath it.
void BlockRays(engine::GameObject& widget, bool block) {
    if (auto* group = widget.GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = block;
}

}  // namespace

const std::string& InventoryItemData::shortcut() const {
    // A static empty string keeps the returned reference valid when there is no model.
    static const std::string none;
    return model ? model->shortcut : none;
}

void InventoryItemData::OnCreate() {
    if (Systems::Inventory::HasReference()) inventory = Systems::Inventory::Instance();
    if (gameObject().childCount() > 0)
        if (engine::GameObject* first = gameObject().GetChild(0)) ShortcutImg = first->GetComponent<engine::Image>();
}

void InventoryItemData::OnStart() {
    // Second attempt, for an inventory that was not yet registered when OnCreate ran.
    if (!inventory.Get() && Systems::Inventory::HasReference()) inventory = Systems::Inventory::Instance();
    if (!itemDrag) gameObject().transform().SetLocalPosition(engine::Vector3::Zero());
    isDraggable = true;
}

void InventoryItemData::InitializeData() {
    // Looked up before the model check, so the text is bound even for a widget without a stack.
    textAmount = SlotAmountText(gameObject());
    if (!model || !model->item) return;
    model->itemTitle = model->item->Title;
    model->itemID = model->item->ID;
    if (auto* image = gameObject().GetComponent<engine::Image>()) image->sprite = model->item->ItemSprite;
}

void InventoryItemData::OnFrame() {
    // A removed stack's widget lingers to the end of the frame; its slot may already hold another.
    if (IsPendingDestroy()) return;
    if (engine::Image* mark = ShortcutImg.Get()) mark->SetEnabled(!shortcut().empty() && !itemDrag);
    // While dragged, the widget's parent is not its slot, so the lookup below would search the
    // wrong object.
    if (itemDrag) return;
    // Looked up again each frame, because a drop can put the widget under another slot.
    textAmount = SlotAmountText(gameObject());
    engine::Text* text = textAmount.Get();
    if (!text || !model || !model->item) return;
    if (std::optional<std::string> shown = AmountText(*model->item, model->itemAmount))
        SetTextIfChanged(*text, *shown);
}

std::optional<std::string> InventoryItemData::AmountText(const Systems::Item& item, int amount) {
    if (item.ItemType == Systems::ItemType::Weapon || item.ItemType == Systems::ItemType::Bullets || amount >= 2)
        return std::to_string(amount);
    // One plain unit gives an empty string, which clears the text; zero gives nullopt, which
    // leaves the old text. A weapon at zero shows "0".
    if (amount == 1) return std::string();
    return std::nullopt;
}

void InventoryItemData::OnBeginDrag(engine::PointerEventData& /*data*/) {
    if (!item() || !isDraggable) return;
    itemDrag = true;
    // Above every slot, so the slot under the pointer receives the drop.
    if (engine::GameObject* slot = gameObject().parent())
        if (engine::GameObject* grid = slot->parent())
            if (engine::GameObject* panel = grid->parent()) gameObject().SetParent(panel, true);
    BlockRays(gameObject(), false);
    if (Systems::Inventory* inv = inventory.Get()) {
        inv->ResetInventory();
        inv->isDragging = true;
    }
    // textAmount was bound before the reparenting, so this still clears the text of the slot being
    // left.
    if (engine::Text* text = textAmount.Get()) text->SetText("");
}

void InventoryItemData::OnDrag(engine::PointerEventData& data) {
    if (!item() || !isDraggable) return;
    gameObject().transform().SetPosition({data.position.x, data.position.y, 0});
}

// Ends the drag by undoing OnBeginDrag: parent, raycasts, the inventory's dragging flag and, last,
// itemDrag, which lets OnFrame draw again.
void InventoryItemData::OnEndDrag(engine::PointerEventData& /*data*/) {
    if (!isDraggable) return;
    Systems::Inventory* inv = inventory.Get();
    // Back under the slot its stack is in: the new one after a drop, else its own.
    Systems::Inventory::Slot* record = inv && model ? inv->GetSlot(slotID()) : nullptr;
    if (InventorySlot* slot = record ? record->widget.Get() : nullptr) {
        gameObject().SetParent(&slot->gameObject(), false);
        gameObject().transform().SetLocalPosition(engine::Vector3::Zero());
    }
    BlockRays(gameObject(), true);
    if (inv) {
        inv->ResetInventory();
        inv->isDragging = false;
    }
    itemDrag = false;
}

void InventoryItemData::Reflect(engine::TypeBuilder<InventoryItemData>& type) {
    type.Field("ShortcutImg", &InventoryItemData::ShortcutImg);
}

}  // namespace Vorlun::UI
