/*
 * Highlights a context menu button and raises its OnSelect event, from either the gamepad or the
 * pointer. Select and Deselect set the lasting highlight that Click requires, while pointer enter
 * and exit only repaint a button that is not selected. A pointer tap needs a press followed by a
 * release, tracked in isPointerDown, and ignores the highlight. Colours come from the scene's
 * inventory.
 */
#include "Core/Base/UI/Inventory/InventoryContex.h"

#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/UI/Image.h"

namespace Vorlun::UI {

namespace {

Systems::Inventory* SceneInventory() {
    return Systems::Inventory::HasReference() ? Systems::Inventory::Instance() : nullptr;
}

// Without an image or an inventory nothing is painted, yet callers still update their flags.
void Paint(engine::Image* image, const Systems::Inventory* inventory, bool selected) {
    if (!image || !inventory) return;
    image->color = selected ? inventory->coloring.ContextSelected : inventory->coloring.ContextNormal;
}

}  // namespace

void InventoryContex::OnCreate() { inventory = SceneInventory(); }

void InventoryContex::Select() {
    Paint(ContexImage.Get(), SceneInventory(), true);
    isSelected = true;
}

void InventoryContex::Deselect() {
    Paint(ContexImage.Get(), SceneInventory(), false);
    isSelected = false;
}

void InventoryContex::Click() {
    if (!isSelected) return;
    OnSelect.Invoke();
    isPointerDown = false;
}

void InventoryContex::OnPointerEnter(engine::PointerEventData& /*data*/) {
    if (!isSelected) Paint(ContexImage.Get(), SceneInventory(), true);
}

void InventoryContex::OnPointerExit(engine::PointerEventData& /*data*/) {
    // A selected button keeps its highlight when the pointer leaves.
    if (!isSelected) Paint(ContexImage.Get(), SceneInventory(), false);
}

void InventoryContex::OnPointerDown(engine::PointerEventData& /*data*/) { isPointerDown = true; }

// A tap acts whether or not the button is the highlighted one.
void InventoryContex::OnPointerUp(engine::PointerEventData& /*data*/) {
    if (isPointerDown) OnSelect.Invoke();
    isPointerDown = false;
}

void InventoryContex::OnDisable() {
    // Uses the reference cached in OnCreate instead of looking the inventory up again.
    Paint(ContexImage.Get(), inventory.Get(), false);
    isSelected = false;
}

void InventoryContex::Reflect(engine::TypeBuilder<InventoryContex>& type) {
    type.Field("ContexImage", &InventoryContex::ContexImage);
    type.Field("OnSelect", &InventoryContex::OnSelect);
}

}  // namespace Vorlun::UI
