/*
 * Runs one cell of the inventory grid: it answers taps and drops, moves stacks between slots and
 * redraws itself every frame. The truth lies in the inventory's Slots array, which the slot looks
 * up by its slotID, while the item widgets are scene objects that follow that data. A first tap
 * selects the item, and a tap on a selected slot opens the context menu or completes a
 * combination. Handlers mostly set flags such as isSelected and isSelectable, and OnFrame turns
 * these into sprites and colors.
 */
#include "Core/Base/UI/Inventory/InventorySlot.h"

#include "Core/Base/Managers/Input/CrossPlatformSprites.h"
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/UI/Inventory/InventoryContex.h"
#include "Core/Base/UI/Inventory/InventoryItemData.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Storage/NumberText.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

#include <cmath>
#include <optional>

namespace Vorlun::UI {

// Looked up anew on each call, so it stays right after stacks were swapped. Null means no
// inventory, a slotID outside the array or an empty slot, and callers treat all three alike.
Systems::Inventory::Stack* InventorySlot::stack() const {
    Systems::Inventory* inv = inventory.Get();
    if (!inv || slotID < 0 || slotID >= static_cast<int>(inv->Slots.size())) return nullptr;
    return inv->Slots[static_cast<size_t>(slotID)].itemData.get();
}

std::shared_ptr<Systems::Item> InventorySlot::slotItem() const {
    const Systems::Inventory::Stack* s = stack();
    return s ? s->item : nullptr;
}

// The widget that belongs to the stack in the data. During a drag it may hang under another
// object, which is why OnFrame looks at the children instead.
InventoryItemData* InventorySlot::itemData() const {
    const Systems::Inventory::Stack* s = stack();
    return s ? s->widget.Get() : nullptr;
}

namespace {

// "{value}" of a description: a number rounds to the nearest whole one (a half to even).
std::string ValueText(const ItemData& data) {
    const std::string text = ItemData::TextForm(data[Systems::Inventory::ITEM_VALUE]);
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. A value that isn't a number
    // is shown as it is.
    if (auto number = Kestrane::Helpers::Parser::Convert<double>(text))
        return engine::NumberText::Format(std::nearbyint(*number));
    return text;
}

}  // namespace

// Marks this slot as the only selected one and fills the info panel from its item. An empty slot
// changes nothing, so the earlier selection stays.
void InventorySlot::Select() {
    Systems::Inventory* inv = inventory.Get();
    Systems::Inventory::Stack* own = stack();
    if (!inv || !own || !own->item) return;
    // Also clears this slot's own mark, so isSelected has to be set after the loop. Slots without
    // a stack can be skipped, because OnFrame clears the mark where no widget is present.
    for (const Systems::Inventory::Slot& slot : inv->Slots)
        if (slot.itemData)
            if (InventorySlot* widget = slot.widget.Get()) widget->isSelected = false;

    const Systems::Item& item = *own->item;
    if (engine::Text* label = inv->content.ItemLabel.Get()) label->SetText(item.Title);
    std::string description = item.Description;
    // The tag is replaced only if the stack's data holds a value. Otherwise the description
    // appears with the tag still in it.
    if (Kestrane::Utility::Utilities::RegexMatch(description, '{', '}', "value") && own->data &&
        own->data->Exist(Systems::Inventory::ITEM_VALUE))
        description = Kestrane::Utility::Utilities::RegexReplaceTag(description, '{', '}', "value", ValueText(*own->data));
    if (engine::Text* text = inv->content.ItemDescription.Get()) text->SetText(description);

    inv->selectedSlotID = slotID;
    if (engine::GameObject* info = inv->panels.ItemInfoPanel.Get()) info->SetActive(true);
    isSelected = true;
}

// Decides which actions the present mode permits and leaves the item's own toggles to
// ShowContexMenu. The flags are positional: use, combine, examine, drop, shortcut, store, remove.
// Store is offered only in storing mode, where Use and Shortcut are not.
void InventorySlot::ShowContext() {
    Systems::Inventory* inv = inventory.Get();
    std::shared_ptr<Systems::Item> item = slotItem();
    if (!inv || !item) return;
    const bool storing = inv->isStoring;
    const bool onUse = item->Toggles && item->Toggles->showItemOnUse;
    const bool partner = inv->HasCombinePartner(*item);
    const int switcherID = item->Settings ? item->Settings->useSwitcherID : -1;
    if (onUse) {
        // Use is withheld when the item is already the active one: with a switcher ID of 3 and 3
        // selected, the button is left out.
        inv->ShowContexMenu(true, item, slotID, !storing && switcherID != inv->selectedSwitcherID, partner && !storing,
                            true, true, !storing, storing, true);
    } else {
        inv->ShowContexMenu(true, item, slotID, !storing, partner, !storing, true, !storing, storing, true);
    }
    if (engine::GameObject* panel = inv->panels.ContexPanel.Get()) {
        // Gives the first visible button the selection, so the menu can be operated without a
        // pointer. ShowContexMenu must have switched the buttons by then.
        for (int i = 0; i < panel->childCount(); ++i) {
            engine::GameObject* child = panel->GetChild(i);
            if (!child || !child->activeSelf()) continue;
            if (auto* button = child->GetComponent<InventoryContex>()) button->Select();
            break;
        }
    }
    inv->SetSlotsState(false, {&gameObject()});
    inv->isContexVisible = true;
    // Makes OnFrame draw the ordinary item background instead of the selected one while the menu
    // is open.
    contexVisible = true;
}

void InventorySlot::CombineSelect() {
    Systems::Inventory* inv = inventory.Get();
    if (!inv || !stack()) return;
    inv->CombineWith(slotItem(), slotID);
}

// Puts the dragged or moved widget's stack into this slot. An empty slot simply takes it, and an
// occupied one swaps, so moving from slot 2 to slot 5 sends the stack of 5 to 2. No amounts are
// merged here.
void InventorySlot::PutItem(engine::GameObject* obj) {
    Systems::Inventory* inv = inventory.Get();
    InventoryItemData* w = obj ? obj->GetComponent<InventoryItemData>() : nullptr;
    if (!inv || !w || !w->model) return;
    const int from = w->slotID();
    if (from < 0 || from >= static_cast<int>(inv->Slots.size())) return;
    Systems::Inventory::Slot& source = inv->Slots[static_cast<size_t>(from)];
    Systems::Inventory::Slot& target = inv->Slots[static_cast<size_t>(slotID)];

    // The model changes at once; the widget objects follow.
    auto moveHere = [&] {
        // For a move in progress, the selectable and selected marks go along with the item, so the
        // new slot takes over from the old one.
        if (w->isMoving) {
            if (InventorySlot* old = source.widget.Get()) {
                old->isSelectable = false;
                old->isSelected = false;
            }
            isSelectable = true;
            isSelected = true;
        }
        // The amount label belongs to the slot, not to the widget. The old label is emptied before
        // the widget is pointed at this slot's label, or the number would stay behind.
        if (engine::Text* text = w->textAmount.Get()) text->SetText("");
        w->model->slotID = slotID;
        target.itemData = w->model;
        target.slotItem = w->model->item;
        obj->SetParent(&gameObject(), false);
        obj->transform().SetLocalPosition(engine::Vector3::Zero());
        w->textAmount = ItemAmount;
    };

    if (!target.itemData) {
        // Emptied before moveHere, which fills only the target. The widget's own model pointer
        // still holds the stack meanwhile.
        source.itemData = nullptr;
        source.slotItem = nullptr;
        moveHere();
    } else {
        // Dropped on its own slot: nothing moves, and the selection stays as it was.
        if (from == slotID) return;
        // Keeps the displaced stack alive and reachable, since moveHere overwrites
        // target.itemData. For that reason the old slot receives it first.
        std::shared_ptr<Systems::Inventory::Stack> other = target.itemData;
        InventoryItemData* o = other->widget.Get();
        if (o)
            if (engine::Text* text = o->textAmount.Get()) text->SetText("");
        other->slotID = from;
        source.itemData = other;
        source.slotItem = other->item;
        if (o) {
            if (InventorySlot* old = source.widget.Get()) {
                o->gameObject().SetParent(&old->gameObject(), false);
                o->gameObject().transform().SetLocalPosition(engine::Vector3::Zero());
                o->textAmount = old->ItemAmount;
            }
        }
        // Bindings name a slot number, so both stacks of a swap need an update, this one here and
        // the moved one at the end. The entries are found by control name, so the two updates
        // don't disturb each other.
        if (!other->shortcut.empty()) inv->UpdateShortcut(other->shortcut, other->slotID);
        moveHere();
    }
    inv->selectedSlotID = slotID;
    if (!w->shortcut().empty()) inv->UpdateShortcut(w->shortcut(), slotID);
}
void InventorySlot::OnDrop(engine::PointerEventData& data) {
    engine::GameObject* dragged = data.pointerDrag;
    InventoryItemData* w = dragged ? dragged->GetComponent<InventoryItemData>() : nullptr;
    // While an item is being picked for another purpose, isItemSelect is set and drops are
    // refused.
    if (w && w->isDraggable && !isItemSelect) PutItem(dragged);
}

void InventorySlot::OnPointerDown(engine::PointerEventData& /*data*/) {
    Systems::Inventory* inv = inventory.Get();
    if (!inv) return;
    if (inv->isContexVisible) {
        // A tap anywhere on the grid closes the open menu; this press only selects.
        inv->ResetInventory();
        Select();
        return;
    }
    // Only a press on a filled, selectable slot is remembered, and OnPointerUp ignores a release
    // without one. The branch above doesn't set the flag, so the tap that closes a menu can't open
    // another.
    if (stack() && isSelectable) isPointerDown = true;
}

void InventorySlot::OnPointerUp(engine::PointerEventData& /*data*/) {
    if (!isPointerDown) return;
    // The state before this tap decides: unselected slots become selected, and a selected one
    // combines if it is a candidate and otherwise opens its menu.
    if (!isSelected) {
        Select();
    } else if (isCombineCandidate || isItemSelect) {
        CombineSelect();
    } else {
        ShowContext();
    }
    isPointerDown = false;
}

namespace {

void SetSprite(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (image) image->sprite = sprite;
}

void SetColor(engine::Image* image, engine::Color color) {
    if (image) image->color = color;
}

}  // namespace

// Redraws the slot from its flags every frame, so other code just sets the flags and never touches
// the sprites.
void InventorySlot::OnFrame() {
    Systems::Inventory* inv = inventory.Get();
    if (!inv) return;
    // The widget drawn is the one under this object: a dragged widget leaves its slot drawn empty
    // while the model still holds its stack. One already destroyed counts as gone.
    InventoryItemData* widget = nullptr;
    for (InventoryItemData* found : gameObject().GetComponentsInChildren<InventoryItemData>())
        if (!found->IsPendingDestroy()) {
            widget = found;
            break;
        }
    engine::Image* background = SlotBackground.Get();
    engine::Image* frame = SlotFrame.Get();
    const Systems::Inventory::SlotSprites& sprites = inv->slotSprites;

    // With no widget to draw, the slot takes its empty look and also drops its selection and menu
    // flags, so they can't reappear when an item arrives later.
    if (!widget) {
        if (background) background->SetEnabled(false);
        SetSprite(frame, sprites.SlotFrameEmpty);
        SetColor(frame, engine::Color::White());
        SetColor(background, engine::Color::White());
        if (engine::Text* amount = ItemAmount.Get(); amount && !amount->text().empty()) amount->SetText("");
        isSelected = false;
        contexVisible = false;
        return;
    }

    if (background) background->SetEnabled(true);
    SetSprite(background, isSelected && !contexVisible ? sprites.SlotSelected : sprites.SlotWithItem);
    SetSprite(frame, sprites.SlotFrameItem);
    // The slot's flag is passed on here, so locking the grid also stops its widgets from being
    // dragged. OnDrop reads the widget's copy.
    widget->isDraggable = isDraggable;

    engine::Image* itemImage = widget->gameObject().GetComponent<engine::Image>();
    if (isSelectable) {
        SetColor(background, engine::Color::White());
        SetColor(itemImage, engine::Color::White());
    } else {
        SetColor(background, inv->coloring.SlotDisabled);
        SetColor(itemImage, inv->coloring.ItemDisabled);
    }

    engine::Image* mark = widget->ShortcutImg.Get();
    // From here on only the shortcut picture remains, so an item without a binding is finished.
    if (!mark || widget->shortcut().empty()) return;
    const std::optional<Kestrane::Input::ActionBinding::CompositePart> part =
        Kestrane::Input::InputHandler::CompositeOf(widget->shortcut(), "Default");
    if (!part) return;  // asked first: it stays silent while the scene has no input facade
    std::shared_ptr<Kestrane::Input::CrossPlatformSprites> glyphs = Kestrane::Input::InputHandler::GetSprites();
    if (!glyphs) return;
    const std::string& picture = glyphs->GetSprite(part->bindingPath, Kestrane::Input::InputHandler::Device::None);
    // If no picture is found, the mark keeps the sprite it had.
    if (std::shared_ptr<engine::Sprite> sprite = Kestrane::Input::CrossPlatformSprites::SpriteOf(picture))
        mark->sprite = std::move(sprite);
}

// Only the index and the visual parts are registered. The selection and menu flags are run-time
// state and are left out.
void InventorySlot::Reflect(engine::TypeBuilder<InventorySlot>& type) {
    type.Field("slotID", &InventorySlot::slotID);
    type.Field("SlotBackground", &InventorySlot::SlotBackground);
    type.Field("SlotFrame", &InventorySlot::SlotFrame);
    type.Field("ItemAmount", &InventorySlot::ItemAmount);
}

}  // namespace Vorlun::UI
