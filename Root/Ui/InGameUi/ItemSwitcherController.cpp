/*
 * Builds the item bar from equipment and inventory, and turns taps into held items or a rewarded
 * ad. Three events feed it: equipment adds system slots, the slot count adds free ones, and item
 * changes fill or clear the free ones. The shared state is _slots, kept in number order; a tap is
 * resolved by slot number, and the selection is updated there before the effects run. Changes to
 * content or selection set dirty_, which OnAfterFrame turns into at most one observation per
 * frame. The extend slot's ad answers through weak handles, since the bar may be gone by then.
 */
#include "Root/Ui/InGameUi/ItemSwitcherController.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Root/Equipment/Scripts/EquipmentManager.h"
#include "Root/Input/Scripts/InGameInterfaceController.h"
#include "Root/Scrap/Scripts/InventoryManager.h"
#include "Root/Ui/InGameUi/ItemSlotUIController.h"
#include "Sdk/Ads/AdsManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"

#include <algorithm>

namespace Root::Ui::InGameUi {

namespace {

constexpr const char* Tag = "ItemSwitcherController";
// The same string must be used to add and to remove a reason, or the interface controller would
// keep one that was never withdrawn.
constexpr const char* PistolReason = "pistol";
constexpr const char* FlashlightReason = "flashlight";
constexpr const char* ExtendInvoker = "ExtendInventory";
constexpr float ExtendSpinSeconds = 2.0f;
constexpr double ExtendAdRetrySeconds = 2.0;
constexpr int ExtendAdRetries = 5;

using Scrap::Scripts::InventoryManager;
using Type = ItemSwitcherController::InventoryItemType;

// Wording for the observation line, kept apart from the object names below so that either can
// change alone.
const char* SlotName(std::optional<Type> type) {
    if (!type) return "empty";
    switch (*type) {
        case Type::Pistol: return "Stun gun";
        case Type::Flashlight: return "Flashlight";
        case Type::Scrap: return "Scrap";
        case Type::Extend: return "Extend";
    }
    return "empty";
}

// The slot object's name says what it holds, so a run or a test taps a slot by its content.
std::string SlotObjectName(std::optional<Type> type) {
    if (!type) return "Slot-Empty";
    switch (*type) {
        case Type::Pistol: return "Slot-StunGun";
        case Type::Flashlight: return "Slot-Flashlight";
        case Type::Scrap: return "Slot-Scrap";
        case Type::Extend: return "Slot-Extend";
    }
    return "Slot-Empty";
}

void NameSlot(ItemSlotUIController* widget, std::optional<Type> type) {
    if (widget) widget->gameObject().SetName(SlotObjectName(type));
}

}  // namespace

// ---- Start and end

void ItemSwitcherController::OnStart() {
    CreateSystemSlots();
    CreateFreeSlots();
    // Runs last because it fills existing slots and creates none.
    AssignInventorySlots();
    equipmentToken_ =
        Equipment::Scripts::EquipmentManager::EquipmentUpdateEvent().Subscribe(*this, [this] { CreateSystemSlots(); });
    slotsCountToken_ =
        InventoryManager::InventorySlotsCountChangedEvent().Subscribe(*this, [this] { CreateFreeSlots(); });
    itemsToken_ = InventoryManager::InventoryItemsChangeEvent().Subscribe(*this, [this] { AssignInventorySlots(); });
    subscribed_ = true;
}

void ItemSwitcherController::OnDestroy() {
    // Without a completed OnStart there are no tokens to hand back.
    if (!subscribed_) return;
    subscribed_ = false;
    Equipment::Scripts::EquipmentManager::EquipmentUpdateEvent().Unsubscribe(equipmentToken_);
    InventoryManager::InventorySlotsCountChangedEvent().Unsubscribe(slotsCountToken_);
    InventoryManager::InventoryItemsChangeEvent().Unsubscribe(itemsToken_);
}

void ItemSwitcherController::OnAfterFrame() {
    // Several changes in one frame give one line, and a change that was undone within the frame
    // gives none, because the text equals the last one shown.
    if (!dirty_) return;
    dirty_ = false;
    std::string line = Describe();
    if (line == shownLine_) return;
    shownLine_ = std::move(line);
    engine::Observe(engine::ObservationKind::Hud, "Item bar: " + shownLine_);
}

std::string ItemSwitcherController::Describe() const {
    std::string line;
    for (const WrappedSlot& slot : _slots) {
        if (!line.empty()) line += ", ";
        const std::string name = SlotName(slot.Type);
        // Brackets mark the selected slot: two scraps with the second selected and a free slot
        // read "Scrap, [Scrap], empty".
        line += slot.IsSelected ? "[" + name + "]" : name;
    }
    return line;
}

// ---- Building the bar

void ItemSwitcherController::CreateSystemSlots() {
    // The type check lets this run again on each equipment update without doubling a slot. Slots
    // are added here but not taken away when a level returns to 0.
    if (Equipment::Scripts::EquipmentManager::Flashlight().Level > 0 && !HasType(Type::Flashlight))
        CreateSlot(FlashlightNumber, Type::Flashlight, true);
    if (Equipment::Scripts::EquipmentManager::Zeus().Level > 0 && !HasType(Type::Pistol))
        CreateSlot(PistolNumber, Type::Pistol, true);
    SortSlots();
}

void ItemSwitcherController::CreateFreeSlots() {
    // Free slots are numbered from 0 without gaps, so their count is also the next number: with 2
    // present and 4 allowed, slots 2 and 3 are added. A lower count removes none.
    for (int number = NonSystemCount(); number < InventoryManager::InventorySlotsCount(); ++number)
        CreateSlot(number, std::nullopt, false);
    // Exactly MaxQuickSlots free slots still leave the extend slot in place; one more removes it.
    // The extend slot is a system slot and does not count itself.
    if (NonSystemCount() > MaxQuickSlots) {
        if (HasType(Type::Extend)) RemoveSlot(ExtendNumber);
    } else if (!HasType(Type::Extend)) {
        CreateSlot(ExtendNumber, Type::Extend, true);
    }
}

// Clones the template under the bar, dresses the clone and records it. When the template or its
// widget is missing nothing is recorded, and the error is logged once for both cases, not for each
// slot.
void ItemSwitcherController::CreateSlot(int number, std::optional<InventoryItemType> type, bool isSystem) {
    engine::GameObject* source = slotTemplate.Get();
    if (!source) {
        if (!templateMissingLogged_)
            engine::LogError(Tag, "No slotTemplate is set on " + gameObject().Path() + "; the bar stays empty.");
        templateMissingLogged_ = true;
        return;
    }
    engine::GameObject* copy = engine::Runtime::Get().Instantiate(*source, &gameObject());
    if (!copy) return;
    if (!copy->activeSelf()) copy->SetActive(true);  // the template may be kept hidden
    ItemSlotUIController* widget = copy->GetComponent<ItemSlotUIController>();
    if (!widget) {
        if (!templateMissingLogged_)
            engine::LogError(Tag, "The slotTemplate has no ItemSlotUIController; the bar stays empty.");
        templateMissingLogged_ = true;
        // Without its widget the clone could be neither drawn nor tapped, so it must not stay
        // behind in the bar.
        engine::Destroy(copy);
        return;
    }
    widget->SetImage(SpriteOf(type));
    NameSlot(widget, type);
    // The number, not the record: records move as slots come and go.
    if (engine::Button* button = widget->button.Get())
        button->onClick.AddListener(*this, [this, number] { OnItemClick(number); });
    if (type == Type::Extend) widget->SetAd(true);
    // Adding to and sorting the vector moves records, so a pointer from FindSlot must not be used
    // after this call.
    _slots.push_back(WrappedSlot{number, widget, type, isSystem, false});
    dirty_ = true;
    SortSlots();
}

void ItemSwitcherController::RemoveSlot(int number) {
    auto it = std::find_if(_slots.begin(), _slots.end(), [number](const WrappedSlot& s) { return s.Number == number; });
    if (it == _slots.end()) return;
    if (ItemSlotUIController* widget = it->Slot.Get()) {
        // Destruction may stay pending for a while; hiding the object first takes the slot off the
        // bar at once.
        widget->gameObject().SetActive(false);
        engine::Destroy(&widget->gameObject());
    }
    _slots.erase(it);
    dirty_ = true;
}

void ItemSwitcherController::SortSlots() {
    std::stable_sort(_slots.begin(), _slots.end(),
                     [](const WrappedSlot& a, const WrappedSlot& b) { return a.Number < b.Number; });
    // Sibling positions follow the rank and not the number, so gaps do not matter: numbers 0, 1
    // and 7 would get positions 0, 1 and 2.
    for (size_t rank = 0; rank < _slots.size(); ++rank)
        if (ItemSlotUIController* widget = _slots[rank].Slot.Get())
            widget->gameObject().SetSiblingIndex(static_cast<int>(rank));
}

void ItemSwitcherController::AssignInventorySlots() {
    // Collects numbers instead of pointers, because the deselect handler below calls outside code
    // that could change _slots.
    std::vector<int> quick;
    for (const WrappedSlot& slot : _slots)
        if (!slot.IsSystem) quick.push_back(slot.Number);  // already in number order
    const std::vector<Scrap::Scripts::Models::InventoryItem>& items = InventoryManager::InventoryItems();
    // A negative count would become a huge value in the unsigned conversion, so it is raised to 0
    // first.
    const size_t count = static_cast<size_t>(std::max(0, InventoryManager::InventorySlotsCount()));
    for (size_t i = 0; i < count && i < quick.size(); ++i) {
        WrappedSlot* slot = FindSlot(quick[i]);
        if (!slot) continue;
        // Items go to free slots by position: 2 items and 4 slots fill the first two and clear the
        // others. Items beyond the slot count are not shown. A filled slot keeps its selection
        // even when its item changes.
        if (i < items.size()) {
            slot->Type = items[i].Type;
            if (ItemSlotUIController* widget = slot->Slot.Get()) {
                widget->SetImage(SpriteOf(slot->Type));
                NameSlot(widget, slot->Type);
            }
            continue;
        }
        if (slot->IsSelected) {
            // Must run before the type is reset, since OnItemDeselect decides by type and does
            // nothing for an empty slot.
            OnItemDeselect(*slot);
            // Looked up again because the handler may have moved or removed the record.
            slot = FindSlot(quick[i]);
            if (!slot) continue;
            slot->IsSelected = false;
            if (ItemSlotUIController* widget = slot->Slot.Get()) widget->ChangeSelect(false);
        }
        slot->Type.reset();
        if (ItemSlotUIController* widget = slot->Slot.Get()) {
            widget->SetImage(nullptr);
            NameSlot(widget, std::nullopt);
        }
    }
    dirty_ = true;
}

// ---- Selection

void ItemSwitcherController::OnItemClick(int number) {
    // A copy, taken before the flags change, so that the old slot can still be deselected properly
    // further down.
    std::optional<WrappedSlot> previous;
    for (const WrappedSlot& slot : _slots)
        if (slot.IsSelected) {
            previous = slot;
            break;
        }
    WrappedSlot* clicked = FindSlot(number);
    if (!clicked) return;
    if (!clicked->IsSelected) {
        // Clearing all flags first keeps at most one slot selected.
        for (WrappedSlot& slot : _slots) slot.IsSelected = false;
        clicked->IsSelected = true;
    } else {
        clicked->IsSelected = false;  // a second tap deselects
    }
    // The handlers below get copies: they call outside code that may add or remove slots, which
    // would leave the clicked pointer dangling.
    const WrappedSlot now = *clicked;
    for (const WrappedSlot& slot : _slots)
        if (ItemSlotUIController* widget = slot.Slot.Get()) widget->ChangeSelect(slot.IsSelected);
    dirty_ = true;

    // The old item is put away before the new one is drawn, as both go through the same toggle.
    // From pistol to flashlight, the pistol is toggled off and then the flashlight on. A second
    // tap on the same slot skips this line, so its item is toggled once and not twice.
    if (previous && previous->Number != number) OnItemDeselect(*previous);
    if (now.IsSelected)
        OnItemSelect(now);
    else
        OnItemDeselect(now);
}

void ItemSwitcherController::OnItemSelect(WrappedSlot slot) {
    // An empty slot can be highlighted, but selecting it has no further effect.
    if (!slot.Type) return;
    Input::InGameInterfaceController* buttons = inGameInterfaceController.Get();
    switch (*slot.Type) {
        case Type::Pistol:
            ToggleHeldItem(pistol);
            if (buttons) buttons->AddItemReason(PistolReason);
            break;
        case Type::Flashlight:
            ToggleHeldItem(flashlight);
            if (buttons) buttons->AddItemReason(FlashlightReason);
            break;
        // Nothing is taken in hand here; the tap requests the ad.
        case Type::Extend: StartExtendAd(slot); break;
        case Type::Scrap: break;
    }
}

void ItemSwitcherController::OnItemDeselect(WrappedSlot slot) {
    if (!slot.Type) return;
    Input::InGameInterfaceController* buttons = inGameInterfaceController.Get();
    switch (*slot.Type) {
        case Type::Pistol:
            // Selecting the held item again puts it away.
            ToggleHeldItem(pistol);
            if (buttons) buttons->RemoveItemReason(PistolReason);
            break;
        case Type::Flashlight:
            ToggleHeldItem(flashlight);
            if (buttons) buttons->RemoveItemReason(FlashlightReason);
            break;
        // Leaving the extend slot does not cancel an ad request that is already running.
        case Type::Extend:
        case Type::Scrap: break;
    }
}

void ItemSwitcherController::ToggleHeldItem(const engine::Ref<engine::GameObject>& item) const {
    Vorlun::Player::ItemSwitcher* switcher = itemSwitcher.Get();
    if (!switcher) {
        engine::LogError(Tag, "No itemSwitcher is set on " + gameObject().Path() + "; the hands stay as they are.");
        return;
    }
    // The same call draws an item and puts it away, so selects and deselects must come in pairs;
    // an extra one would reverse what is in hand.
    switcher->SelectSwitcherItem(switcher->GetIDByObject(item.Get()));
}

// ---- The extend slot's ad

void ItemSwitcherController::StartExtendAd(const WrappedSlot& slot) {
    ItemSlotUIController* widget = slot.Slot.Get();
    if (widget) {
        widget->SetImage(spinner);
        // Blocks a second request while this one is open; OnExtendAdResult enables the button
        // again whatever the answer.
        if (engine::Button* button = widget->button.Get()) button->SetInteractable(false);
        if (engine::Image* image = widget->slotImage.Get()) {
            // The handle is about to be replaced, so an earlier spin must end first or it would
            // keep turning the same image unreachably.
            if (extendSpin_) extendSpin_->Kill();
            // Bound to the image's object, so a bar that goes away takes the spin with it.
            extendSpin_ = engine::Tweens::Rotate(image->transform(), {0, 0, -360}, ExtendSpinSeconds,
                                                 engine::RotationTween::Mode::FastBeyond360);
        }
    }
    // The answer may come after the scene has moved on: the callback holds only weak handles.
    const engine::Ref<ItemSwitcherController> bar(this);
    const engine::Ref<ItemSlotUIController> slotRef(widget);
    Brisel::Sdk::AdsManager::ShowWithRepeat(
        Brisel::Sdk::AdType::Rewarded,
        [bar, slotRef](Brisel::Sdk::AdWatchResult result) {
            // Any result other than Rewarded counts as not earned: the slot is restored, but no
            // new one opens.
            OnExtendAdResult(bar, slotRef, result == Brisel::Sdk::AdWatchResult::Rewarded);
        },
        ExtendInvoker, {}, ExtendAdRetrySeconds, ExtendAdRetries);
}

// Bar and slot are checked separately, because the extend slot can be removed while the bar lives
// on. The widget is restored and the spin ended before the new slot is opened, since a slot-count
// change can make CreateFreeSlots remove this very widget.
void ItemSwitcherController::OnExtendAdResult(const engine::Ref<ItemSwitcherController>& bar,
                                              const engine::Ref<ItemSlotUIController>& slot, bool rewarded) {
    if (ItemSwitcherController* owner = bar.Get(); owner && !owner->IsPendingDestroy()) {
        if (ItemSlotUIController* widget = slot.Get(); widget && !widget->IsPendingDestroy()) {
            widget->SetImage(owner->SpriteOf(Type::Extend));
            if (engine::Button* button = widget->button.Get()) button->SetInteractable(true);
        }
        if (owner->extendSpin_) owner->extendSpin_->Kill();
        owner->extendSpin_.reset();
    }
    // The player watched it: the slot is theirs even when the bar is gone.
    if (rewarded) InventoryManager::OpenNewInventorySlot();
}

// ---- Look-ups

std::shared_ptr<engine::Sprite> ItemSwitcherController::SpriteOf(std::optional<InventoryItemType> type) const {
    if (!type) return nullptr;
    // The first entry for a type wins. A type without an entry gives null, which SetImage shows as
    // no picture.
    for (const ItemImage& entry : itemImages)
        if (entry.type == *type) return entry.sprite;
    return nullptr;
}

// The pointer aims into _slots and holds until a slot is added, removed or sorted. An unknown
// number gives null, for instance for a slot that has since gone.
ItemSwitcherController::WrappedSlot* ItemSwitcherController::FindSlot(int number) {
    for (WrappedSlot& slot : _slots)
        if (slot.Number == number) return &slot;
    return nullptr;
}

bool ItemSwitcherController::HasType(InventoryItemType type) const {
    // An empty slot has no type and so matches none.
    return std::any_of(_slots.begin(), _slots.end(), [type](const WrappedSlot& s) { return s.Type == type; });
}

// Counts free slots whether or not they hold an item, so it measures capacity and not contents.
int ItemSwitcherController::NonSystemCount() const {
    return static_cast<int>(
        std::count_if(_slots.begin(), _slots.end(), [](const WrappedSlot& s) { return !s.IsSystem; }));
}

// ---- Registration

void ItemSwitcherController::ItemImage::Reflect(engine::TypeBuilder<ItemImage>& type) {
    // ItemImage needs its own registration because itemImages is a list of these records.
    type.Field("type", &ItemImage::type);
    type.Field("sprite", &ItemImage::sprite);
}

void ItemSwitcherController::Reflect(engine::TypeBuilder<ItemSwitcherController>& type) {
    type.Field("itemSwitcher", &ItemSwitcherController::itemSwitcher);
    type.Field("pistol", &ItemSwitcherController::pistol);
    type.Field("flashlight", &ItemSwitcherController::flashlight);
    type.Field("slotTemplate", &ItemSwitcherController::slotTemplate);
    type.Field("spinner", &ItemSwitcherController::spinner);
    type.Field("inGameInterfaceController", &ItemSwitcherController::inGameInterfaceController);
    type.Field("itemImages", &ItemSwitcherController::itemImages);
}

}  // namespace Root::Ui::InGameUi
