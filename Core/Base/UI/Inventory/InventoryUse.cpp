// Item use, combine, drop, examine and item selection for world devices.
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Managers/MainScripts/ExamineManager.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/Controller/PlayerFunctions.h"
#include "Core/Base/Player/HealthManager.h"
#include "Core/Base/UI/Inventory/InventorySlot.h"
#include "Core/Helpers/Parser.h"
#include "Core/Helpers/Utilities.h"
#include "Core/Interfaces/IItemSelect.h"
#include "Core/Interfaces/IItemValueProvider.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/Texture.h"
#include "Engine/UI/Image.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorlun::Systems {

namespace {

constexpr const char* Tag = "Inventory";
constexpr const char* UseTag = "Inventory Use";
constexpr const char* DropTag = "Inventory Drop";
// Keys in a stack's data that name the scene and path of the world object it came from.
// DropItemGround needs both before it tries to put that same object back.
constexpr const char* ObjectScene = "object_scene";
constexpr const char* ObjectPath = "object_path";

using Toggles = Item::Mapper::Toggles;

// An item without a toggles block reads as false for every flag, so callers need no null test of
// their own. The flag is passed as a pointer to member, as in &Toggles::isStackable.
bool Has(const Item& item, bool Toggles::*flag) { return item.Toggles && (*item.Toggles).*flag; }
// Without settings the answer is -1, which HeldObject and UseItem both read as "no held item".
int SwitcherID(const Item& item) { return item.Settings ? item.Settings->useSwitcherID : -1; }
bool Keeps(const Item& item) { return Has(item, &Toggles::combineKeepItem); }
// CombineWith leaves such an item out of its own consumption, because the custom action is what
// takes the unit; removing it in both places would cost two.
bool RemovesItself(const Item& item) { return item.CustomActions && item.CustomActions->actionRemove; }
const std::vector<Item::Mapper::CombineSettings>& Combinations(const Item& item) {
    // The empty list is static because the function returns a reference: callers loop over it
    // directly, and a local list would be gone by then. Otherwise the reference points into the
    // item, which must outlive its use.
    static const std::vector<Item::Mapper::CombineSettings> none;
    return item.CombineSettings ? *item.CombineSettings : none;
}

// Taking one unit empties the slot: a single unit, or a kind that does not stack.
bool OneUnitEmpties(const Inventory::Stack& stack) {
    // A stackable 3 gives false; a single unit, or 3 of a kind that does not stack, gives true.
    // The item is dereferenced once the amount reaches 2, so the caller must have checked that it
    // is set.
    return stack.itemAmount < 2 || !Has(*stack.item, &Toggles::isStackable);
}

// The permission belongs to the stack, not to the item kind: TriggerItemAction can write false
// under this key, and that stack then stops being offered as a partner.
bool CanCombine(const Inventory::Stack& stack) { return stack.data && stack.data->Get<bool>(Inventory::ITEM_COMBINE); }

// The held-item object at a position of the switcher's list; none for -1 (no held item).
engine::GameObject* HeldObject(const Player::ItemSwitcher* switcher, int switcherID) {
    // A missing switcher or a negative index is an ordinary "nothing held" and stays quiet. An
    // index past the end is logged as an error: with 3 entries, 0 to 2 are valid and 3 is refused.
    if (!switcher || switcherID < 0) return nullptr;
    if (switcherID >= static_cast<int>(switcher->ItemList.size())) {
        engine::LogError(Tag, "No held item at index " + std::to_string(switcherID) + " of the switcher.");
        return nullptr;
    }
    return switcher->ItemList[static_cast<size_t>(switcherID)].Get();
}

// Tries each component on the object with a dynamic cast, since an interface is not itself a
// component type. The first match in component order wins, and children are not searched.
template <typename T>
T* FindInterface(const engine::GameObject& object) {
    for (const auto& component : object.components())
        if (auto* found = dynamic_cast<T*>(component.get())) return found;
    return nullptr;
}

// Turns a reflected field into text for the bool parser in CombineWith, so a script may declare
// the field as a bool, an int or a string. Other types give empty text.
std::string VariantText(const engine::Variant& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const std::string* s = std::get_if<std::string>(&value)) return *s;
    return {};
}

// With no player camera the world origin stands in, so a sound still gets a position.
engine::Vector3 CameraPosition() {
    engine::Camera* camera = Kestrane::Utility::Utilities::MainPlayerCamera();
    return camera ? camera->transform().position() : engine::Vector3::Zero();
}

void PlayAtCamera(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (clip) Kestrane::Utility::Utilities::PlayOneShot2D(CameraPosition(), clip, volume);
}

// The stack's "Path" texture becomes the main texture of the first mesh renderer of the object.
void ApplyPathTexture(engine::GameObject& object, const UI::ItemData* data) {
    std::string path;
    // No data, no path key or an empty path is the normal case for items without a texture of
    // their own and passes silently; a path that fails to load is logged.
    if (!data || !data->TryToGet(Inventory::ITEM_PATH, path) || path.empty()) return;
    std::shared_ptr<engine::Texture> texture = engine::Assets::Load<engine::Texture>(path);
    if (!texture) {
        engine::LogError(Tag, "No texture \"" + path + "\" for " + object.name() + "; it keeps its own.");
        return;
    }
    auto* renderer = object.GetComponentInChildren<engine::MeshRenderer>(true);
    if (!renderer) return;
    if (std::shared_ptr<engine::Material> material = renderer->material()) material->SetMainTexture(texture);
}

// The player's own collider: on the ancestor of the main player camera tagged "Player".
engine::Collider* PlayerRootCollider() {
    // Each step may come up empty, with no camera, no tagged ancestor or no collider on it, and
    // the result is then null, which the drop code tests before using it.
    engine::Camera* camera = Kestrane::Utility::Utilities::MainPlayerCamera();
    engine::GameObject* root = camera ? camera->gameObject().FindAncestorWithTag("Player") : nullptr;
    return root ? root->GetComponent<engine::Collider>() : nullptr;
}

// Looks at the values in the data, not the keys, and needs an exact match of the text form. An
// empty tag list matches nothing, so OnInventorySelect treats "no tags asked for" separately.
bool HoldsTag(const UI::ItemData& data, const std::vector<std::string>& tags) {
    for (auto it = data.data.begin(); it != data.data.end(); ++it)
        if (std::find(tags.begin(), tags.end(), UI::ItemData::TextForm(it.value())) != tags.end()) return true;
    return false;
}

// Waits until the slot is empty, then puts the item in it.
engine::Routine AddToSlotWhenFreed(engine::Ref<Inventory> inventory, int slotID, int itemID) {
    // The coroutine outlives the call that started it, so it holds a Ref and plain numbers by
    // value. The wait also ends when the inventory is gone or the slot index no longer exists;
    // otherwise it would go on forever.
    co_await engine::WaitUntil([inventory, slotID] {
        Inventory* inv = inventory.Get();
        return !inv || slotID >= static_cast<int>(inv->Slots.size()) ||
               !inv->Slots[static_cast<size_t>(slotID)].itemData;
    });
    // The Ref is resolved again after the wait, because the inventory may have been destroyed in
    // the meantime.
    if (Inventory* inv = inventory.Get()) inv->AddItemToSlot(slotID, itemID, 1, nullptr, false);
}

}  // namespace

// ---- Use ----------------------------------------------------------------------------------------

void Inventory::UseSelectedItem() { UseItem(-1); }

// Uses the item in the given slot, or in the selected slot when the number is negative. The order
// is: resolve the item, run its custom action, apply a heal, bring out a held item, then put the
// menu and slots back.
void Inventory::UseItem(int slotItem) {
    // A shared handle, because the action or the heal below may take the last unit out of the slot
    // while the item's settings are still being read.
    std::shared_ptr<Item> item;
    if (slotItem >= 0) {
        if (ItemDataOfSlot(slotItem)) item = GetSlotItem(slotItem);
    } else if (selectedSlotID >= 0) {
        item = GetSlotItem(selectedSlotID);
        // From here on slotItem is a real slot number even if the caller passed -1; the action and
        // the removal below depend on that.
        slotItem = selectedSlotID;
    }
    if (!item) {
        engine::LogError(UseTag, "Cannot use a null Item!");
        return;
    }

    const bool showOnUse = Has(*item, &Toggles::showItemOnUse);
    // With 3 of an item that is not shown on use, both calls are skipped and the slot stays as it
    // is. With 1 left, the selected widget's Select runs; an item shown on use also resets the
    // inventory.
    if (GetItemAmount(item->ID) < 2 || showOnUse) {
        if (UI::InventorySlot* selected = SlotWidget(selectedSlotID)) selected->Select();
        if (showOnUse) ResetInventory();
    }

    const int switcherID = SwitcherID(*item);
    // The action gets the item's own switcher index, whereas CombineWith passes the index from the
    // combination entry.
    if (Has(*item, &Toggles::doActionUse)) TriggerItemAction(slotItem, switcherID);

    Player::HealthManager* health = healthManager.Get();
    if (health && item->ItemType == ItemType::Heal) {
        // A heal refused at full health costs nothing and makes no sound.
        const bool wasMaximum = health->isMaximum;
        // The full-health flag is read before this call, so a heal that fills the player up is
        // still paid for. Without settings the amount is 0.
        health->ApplyHeal(static_cast<float>(item->Settings ? item->Settings->healAmount : 0));
        if (!wasMaximum) {
            if (item->Sounds) PlayAtCamera(item->Sounds->useSound, item->Sounds->useVolume);
            RemoveSlotItem(slotItem, false);
        }
        if (Has(*item, &Toggles::restoreStamina))
            if (auto* controller = health->gameObject().GetComponent<Player::PlayerController>())
                controller->RestoreStamina(static_cast<float>(item->Settings ? item->Settings->staminaAmount : 0));
    }

    // -1 names no held item: the switcher would refuse it with an error.
    if ((item->ItemType == ItemType::Weapon || showOnUse) && switcherID != -1) {
        if (Player::ItemSwitcher* switcher = itemSwitcher.Get()) {
            switcher->SelectSwitcherItem(switcherID);
            switcher->weaponItem = switcherID;
        }
    }

    HideContexMenu();
    ResetSlotProperties(true);
}

// Runs an item's configured action for one slot. ItemValue passes the stored value to the held
// object and stops; Increase and Decrease move a counter in the stack's data and go on to the
// custom consequences once it reaches the trigger. An empty slot does nothing.
void Inventory::TriggerItemAction(int itemSlot, int switcherID) {
    const Stack* stack = ItemDataOfSlot(itemSlot);
    if (!stack || !stack->item) return;
    // The raw stack pointer may dangle once RemoveSlotItem has run, so the code below works from
    // this copy and the data handle.
    const std::shared_ptr<Item> item = stack->item;
    // Kept: the consequences below still reach it after a removal.
    const std::shared_ptr<UI::ItemData> data = stack->data;

    switch (item->UseActionType) {
        case ItemAction::ItemValue: {
            engine::GameObject* held = HeldObject(itemSwitcher.Get(), switcherID);
            auto* provider = held ? FindInterface<IItemValueProvider>(*held) : nullptr;
            // Three conditions must hold before the value is handed over: the held object has a
            // provider, the description passes the brace test for "value", and the stack actually
            // stores one.
            if (provider && Kestrane::Utility::Utilities::RegexMatch(item->Description, '{', '}', "value") &&
                data->Exist(ITEM_VALUE))
                provider->OnSetValue(data->Get<std::string>(ITEM_VALUE));
            return;
        }
        case ItemAction::Increase:
        case ItemAction::Decrease: {
            int value = 0;
            // A stack with no integer value has no counter to move, so the action ends without
            // consequences.
            if (!data->TryToGet(ITEM_VALUE, value)) return;
            const bool increase = item->UseActionType == ItemAction::Increase;
            value += increase ? 1 : -1;
            data->Set(ITEM_VALUE, value);
            const int trigger = item->CustomActions ? item->CustomActions->triggerValue : 0;
            // Increasing with trigger 3, a value of 1 becomes 2 and returns, while 2 becomes 3 and
            // goes on. Decreasing with trigger 0, 2 becomes 1 and returns, while 1 becomes 0 and
            // goes on. The new value is already stored either way, so the count carries over to
            // the next use.
            if (increase ? value < trigger : value > trigger) return;
            break;
        }
        case ItemAction::None:
            return;
    }

    if (!item->CustomActions) return;
    const auto& actions = *item->CustomActions;
    // Removal comes before the addition, so that a slot it empties is free for the new item even
    // when the inventory was full.
    if (actions.actionRemove) RemoveSlotItem(itemSlot, false);
    if (actions.actionAddItem) {
        // The added item starts with data of its own that holds just the configured custom value,
        // not a copy of the old stack's data.
        auto added = std::make_shared<UI::ItemData>(
            std::vector<std::pair<std::string, UI::ItemData::Value>>{{ITEM_VALUE, actions.triggerCustomValue}});
        AddItem(actions.triggerItemID, 1, std::move(added), false);
    }
    // Written to the shared data object, so units that remain in the slot are restricted too;
    // CanCombine reads this flag the next time partners are looked for.
    if (actions.actionRestrictCombine) data->Set(ITEM_COMBINE, false);
    if (actions.actionRestrictUse) data->Set(ITEM_USE, false);
}

// ---- Combine ------------------------------------------------------------------------------------

void Inventory::CombineItem() {
    // Remembers the selected widget as the first ingredient; CombineWith reads it when the second
    // slot is pressed. Until then the slots are in picking mode: none can be dragged, and just
    // those holding a valid partner can be selected.
    firstCandidate = SlotWidget(selectedSlotID);
    for (const Slot& record : Slots) {
        UI::InventorySlot* slot = record.widget.Get();
        if (!slot) continue;
        const bool candidate = IsCombineSlot(record.slotID);
        slot->isItemSelect = true;
        slot->isDraggable = false;
        slot->isSelectable = candidate;
        slot->isCombineCandidate = candidate;
    }
    HideContexMenu();
}

// Only the selected item's list is consulted. If item 4 lists item 7, then selecting 4 offers a
// slot with 7, but selecting 7 offers 4 only when 7 lists it as well.
bool Inventory::IsCombineSlot(int slotID) const {
    const Stack* selected = ItemDataOfSlot(selectedSlotID);
    const Stack* target = ItemDataOfSlot(slotID);
    if (!selected || !selected->item || !target) return false;
    const auto& combinations = Combinations(*selected->item);
    return std::any_of(combinations.begin(), combinations.end(), [&](const Item::Mapper::CombineSettings& entry) {
        return target->itemID == entry.combineWithID && CanCombine(*target);
    });
}

// Asks the same question for the whole inventory without a selection: some carried kind must be on
// the item's list and have at least one stack that still allows combining.
bool Inventory::HasCombinePartner(const Item& item) const {
    for (const InventoryItem& entry : ItemsCache) {
        if (!entry.item) continue;
        for (const auto& combination : Combinations(item))
            if (entry.item->ID == combination.combineWithID && CanAnyCombine(*entry.item)) return true;
    }
    return false;
}

bool Inventory::CanAnyCombine(const Item& item) const {
    // The slots are searched because the permission is stored per stack: with two stacks of one
    // kind, of which one is restricted, the answer is still true.
    return std::any_of(Slots.begin(), Slots.end(), [&](const Slot& slot) {
        return slot.itemData && slot.itemData->itemID == item.ID && CanCombine(*slot.itemData);
    });
}

// Handles the press on a slot in picking mode. If a world component asked for an item, it receives
// this one; otherwise the slot is the second ingredient for the remembered first. Combining then
// looks up the entry, checks room, plays a sound, runs custom actions, and finally reloads a held
// item or consumes and adds.
void Inventory::CombineWith(std::shared_ptr<Item> SecondItem, int slotID) {
    // Every way out but the refused one ends here.
    auto end = [this] {
        ResetSlotProperties(false);
        selectedSlotID = -1;
        firstCandidate = engine::Ref<UI::InventorySlot>();
    };
    Vorlun_GameManager* manager = gameManager.Get();

    if (engine::Component* asking = IItemSelectComponent.Get()) {
        auto* selector = dynamic_cast<IItemSelect*>(asking);
        const Stack* picked = ItemDataOfSlot(slotID);
        if (selector && picked && SecondItem) {
            // Taken before the removal, which may destroy the stack that picked points to; the
            // asking component still needs the data afterwards.
            const std::shared_ptr<UI::ItemData> data = picked->data;
            RemoveSlotItem(slotID, false);
            selector->OnItemSelect(SecondItem->ID, data);
            // Clearing the request sends the next press back to ordinary combining.
            IItemSelectComponent = engine::Ref<engine::Component>();
            if (manager) manager->ShowInventory(false);
        }
        end();
        return;
    }

    UI::InventorySlot* candidate = firstCandidate.Get();
    // Shared handles: a custom action below may take either stack out of its slot.
    const std::shared_ptr<Stack> firstStack =
        candidate && ValidSlot(candidate->slotID) ? Slots[static_cast<size_t>(candidate->slotID)].itemData : nullptr;
    const std::shared_ptr<Stack> secondStack = ValidSlot(slotID) ? Slots[static_cast<size_t>(slotID)].itemData : nullptr;
    if (!firstStack || !firstStack->item) {
        engine::LogError(Tag, "Selected Slot ID cannot be null!");
        end();
        return;
    }
    const int firstSlot = candidate->slotID;
    // Pressing the first slot again, or one with nothing in it, cancels the combination without an
    // error.
    if (slotID == firstSlot || !secondStack || !secondStack->item) {
        end();
        return;
    }
    const std::shared_ptr<Item> first = firstStack->item;
    const std::shared_ptr<Item> second = SecondItem ? SecondItem : secondStack->item;

    int result = -1;
    int switcher = -1;
    // The loop does not stop at a match, so the last entry for the same partner wins: with results
    // 7 and then 9, the result is 9. No match leaves both values at -1.
    for (const auto& entry : Combinations(*first)) {
        if (entry.combineWithID != second->ID) continue;
        result = entry.resultCombineID;
        switcher = entry.combineSwitcherID;
    }
    SetSlotsState(true);

    // Three outcomes follow: a combinable ItemPart reloads a held item, another combinable item
    // goes through the ordinary exchange, and one that is not combinable gets no further than
    // sounds and actions.
    const bool combinable = Has(*first, &Toggles::isCombinable);
    const bool reloadPart = combinable && first->ItemType == ItemType::ItemPart;
    const bool ordinary = combinable && !reloadPart;
    const bool addResult = ordinary && result != -1 && Has(*first, &Toggles::combineAddItem);
    // Amounts are copied now because the actions and removals below change the stacks, while the
    // choice of the result's place rests on the counts before them.
    const int a1 = firstStack->itemAmount;
    const int a2 = secondStack->itemAmount;
    const bool consumeFirst = ordinary && !Keeps(*first) && !RemovesItself(*first);
    const bool consumeSecond = ordinary && !Keeps(*second) && !RemovesItself(*second);
    // The single unit whose place the result takes; none when both are stacks.
    const bool secondDecides = a2 < 2 && a1 >= 2;
    const bool hasDecider = a1 < 2 || a2 < 2;
    // This refers to the first item even when there is no decider, so hasDecider has to be tested
    // before it is relied on.
    const Item& decider = secondDecides ? *second : *first;
    const int deciderSlot = secondDecides ? slotID : firstSlot;

    // Room is checked before anything is played, run or taken: a refused combination changes
    // nothing and stays pending, and a result with nowhere to go never costs its ingredients.
    if (addResult) {
        const bool takesDecidersPlace = hasDecider && !Keeps(decider);
        const std::shared_ptr<Item> resultItem = GetItem(result);
        // A stackable result that is already carried can join its existing stack and needs no slot
        // of its own.
        const bool stacksOnHeld =
            resultItem && Has(*resultItem, &Toggles::isStackable) && GetItemSlotID(result, false) >= 0;
        const bool freesSlot = (consumeFirst && OneUnitEmpties(*firstStack)) || (consumeSecond && OneUnitEmpties(*secondStack));
        const bool space = CheckInventorySpace();
        const bool bothStacks = a1 >= 2 && a2 >= 2;
        // In a full inventory, amounts 3 and 4 are refused because taking one of each empties
        // neither. Amounts 1 and 4 pass if the single unit is not kept, since the result moves
        // into its slot.
        if ((bothStacks && !space) || (!takesDecidersPlace && !stacksOnHeld && !freesSlot && !space)) {
            if (manager) manager->ShowQuickMessage(InventoryNoSpace, "InventorySpace", true);
            return;
        }
    }

    // One sound at most is played: the first item's if it has one, else the second's.
    if (first->Sounds && first->Sounds->combineSound)
        PlayAtCamera(first->Sounds->combineSound, first->Sounds->combineVolume);
    else if (second->Sounds && second->Sounds->combineSound)
        PlayAtCamera(second->Sounds->combineSound, second->Sounds->combineVolume);

    // Actions run before consumption, while both slots still hold their units. They may empty a
    // slot themselves, which is why the items and stacks are held by shared pointers.
    if (Has(*first, &Toggles::doActionCombine)) TriggerItemAction(firstSlot, switcher);
    if (Has(*second, &Toggles::doActionCombine)) TriggerItemAction(slotID, switcher);

    if (reloadPart) {
        const auto& combinations = Combinations(*first);
        // The weapon to reload comes from the first entry in the part's combination list, and its
        // switcher index leads to the held object.
        const std::shared_ptr<Item> partner = combinations.empty() ? nullptr : GetItem(combinations.front().combineWithID);
        engine::GameObject* held = partner ? HeldObject(itemSwitcher.Get(), SwitcherID(*partner)) : nullptr;
        engine::Component* reloadable = nullptr;
        if (held) {
            for (const auto& component : held->components()) {
                // The script is recognised by a reflected field called CanReload, so any component
                // can be reloadable without sharing a base class or interface. The first one found
                // is used.
                const engine::TypeInfo* type = engine::TypeRegistry::Get().OfComponent(*component);
                if (type && type->FindField("CanReload")) {
                    reloadable = component.get();
                    break;
                }
            }
        }
        if (!held) {
            engine::LogError(Tag, "Item " + std::to_string(first->ID) + " reloads no held item; nothing is reloaded.");
        } else if (!reloadable) {
            engine::Log(Tag, held->name() + " object does not have script with CanReload property!");
        } else {
            engine::Variant canReload;
            engine::TypeRegistry::Get().GetField(*reloadable, "CanReload", canReload);
            // Text that cannot be read as a bool counts as "cannot reload".
            if (Kestrane::Helpers::Parser::Convert<bool>(VariantText(canReload)).value_or(false)) {
                held->SendMessage("Reload");
                // The part is spent only on this path; when reloading is refused or impossible, it
                // stays in its slot.
                RemoveSlotItem(firstSlot, false);
            } else {
                if (manager) manager->ShowQuickMessage(CannotReload, "", false);
                ResetInventory();
            }
        }
        if (manager) manager->ShowInventory(false);
        end();
        return;
    }

    if (ordinary) {
        // An index of -1 means the entry names no held item, so the switcher is left alone.
        if (switcher != -1 && Has(*first, &Toggles::combineShowItem))
            if (Player::ItemSwitcher* items = itemSwitcher.Get()) items->SelectSwitcherItem(switcher);
        // Consumed first, so the result can take a freed place at once.
        if (consumeFirst) RemoveSlotItem(firstSlot, false);
        if (consumeSecond) RemoveSlotItem(slotID, false);
        if (addResult) {
            if (hasDecider && !Keeps(decider))
                WaitForRemoveAddItem(deciderSlot, result);
            else
                AddItem(result, 1, nullptr, false);
        }
    }
    end();
}

// Puts a combination's result in the place of the ingredient that gave way. If the slot still
// holds 2 or more, the result goes wherever AddItem finds room; an empty slot is filled at once,
// and a single remaining unit is waited for.
void Inventory::WaitForRemoveAddItem(int oldItemSlot, int newItem) {
    const Stack* stack = ItemDataOfSlot(oldItemSlot);
    if (stack && stack->itemAmount >= 2) {
        AddItem(newItem, 1, nullptr, false);
        return;
    }
    // A slot already freed takes the result now; one still holding its unit waits for it to go.
    if (!stack) {
        AddItemToSlot(oldItemSlot, newItem, 1, nullptr, false);
        return;
    }
    // The routine gets a Ref rather than the raw this pointer, so it can notice that the inventory
    // has been destroyed while it waited.
    StartRoutine(AddToSlotWhenFreed(engine::Ref<Inventory>(this), oldItemSlot, newItem));
}

// ---- Drop ---------------------------------------------------------------------------------------

void Inventory::DropItemGround() {
    // Places the selected stack in the world and then takes it out of the inventory. The failure
    // exits all come before that last removal, so a failed drop leaves the stack where it was.
    if (!Player::PlayerController::HasReference()) return;
    Player::PlayerController* player = Player::PlayerController::Reference.Get();
    // This handle keeps the stack and its item alive to the end of the method, where the item's
    // title is still read after the removal.
    const std::shared_ptr<Stack> stack =
        ValidSlot(selectedSlotID) ? Slots[static_cast<size_t>(selectedSlotID)].itemData : nullptr;
    if (!stack || !stack->item) {
        engine::LogError(DropTag, "No item is selected; nothing is dropped.");
        return;
    }
    auto* functions = player->gameObject().GetComponentInChildren<Player::PlayerFunctions>(true);
    engine::GameObject* dropPoint = functions ? functions->inventoryDropPos.Get() : nullptr;
    if (!dropPoint) {
        engine::LogError(DropTag, "The player has no drop point (inventoryDropPos); nothing is dropped.");
        return;
    }
    const Item& item = *stack->item;
    const int amount = stack->itemAmount;
    const std::shared_ptr<UI::ItemData> data = stack->data;
    const engine::Vector3 position = dropPoint->transform().position();
    const engine::Quaternion rotation = dropPoint->transform().rotation();

    // The held item goes at once; a drop that fails brings it back.
    const int switcherID = SwitcherID(item);
    Player::ItemSwitcher* switcher = itemSwitcher.Get();
    bool hidHeld = false;
    // Held items are put away only if the dropped one is the one in hand; dropping a spare weapon
    // leaves the current one up.
    if ((item.ItemType == ItemType::Weapon || Has(item, &Toggles::showItemOnUse)) && switcher && switcherID != -1 &&
        switcher->currentItem == switcherID) {
        switcher->DisableItems();
        hidHeld = true;
    }
    auto fail = [&](const std::string& error) {
        engine::LogError(DropTag, error);
        if (hidHeld) switcher->ActivateItem(switcherID);
    };

    // The world object the stack came from, when it was picked up in this scene.
    engine::GameObject* picked = nullptr;
    const Vorlun_GameManager* manager = gameManager.Get();
    // Both keys must be present and the scene must be the current one, since a path from another
    // scene could name an unrelated object here.
    if (manager && data->Exist(ObjectScene) && data->Exist(ObjectPath) &&
        data->Get<std::string>(ObjectScene) == manager->currentScene) {
        // The direct link is tried first. If it is empty or its object is about to be destroyed,
        // the stored path is looked up in the active scene.
        picked = data->pickedObject.Get();
        if (picked && picked->IsPendingDestroy()) picked = nullptr;
        if (!picked)
            if (engine::Scene* scene = engine::Runtime::Get().activeScene())
                picked = scene->FindByPath(data->Get<std::string>(ObjectPath));
    }
    SaveGameHandler* saves = SaveGameHandler::HasReference() ? SaveGameHandler::Reference.Get() : nullptr;
    const SaveGameHandler::SaveableType kind =
        picked && saves ? saves->GetSaveableType(picked) : SaveGameHandler::SaveableType::None;
    // An object of the Constant kind is treated as a lasting part of the scene: below, it is not
    // removed for a pack, and it keeps its own disable type and item data.
    const bool constant = kind == SaveGameHandler::SaveableType::Constant;

    engine::GameObject* dropped = nullptr;
    InteractiveItem* world = nullptr;
    int droppedAmount = 1;
    // Twelve bullets become one pack object with amount 12. A single unit goes the other way, as
    // does a weapon even with an amount of 3, and just one of it is dropped.
    if (amount >= 2 && item.ItemType != ItemType::Weapon) {
        if (!saves) saves = SaveGameHandler::Instance();
        dropped = saves ? saves->InstantiateSaveableReference(item.ItemPackDrop, position, rotation.EulerAngles(), "")
                        : nullptr;
        if (!dropped) {
            fail("Cannot instantiate item!");
            return;
        }
        world = dropped->GetComponent<InteractiveItem>();
        if (!world) {
            fail(dropped->name() + " does not have InteractiveItem script");
            // The new object cannot be picked up without the script, so it is taken out again
            // rather than left beside a stack that is still in the inventory.
            saves->RemoveSaveableObject(dropped, true, true);
            return;
        }
        // The pack stands for the whole stack, so the single object it came from goes.
        if (picked && !constant) saves->RemoveSaveableObject(picked, true, true);
        world->EnableObject();
        world->inventoryID = item.ID;
        world->OnInventoryItemUpdate();
        // For 12 units the title reads "12x" followed by the item's title; useItemTitle is
        // switched off along with it.
        world->examineTitle = std::to_string(amount) + "x " + item.Title;
        world->useItemTitle = false;
        world->itemType = InteractiveItem::ItemType::InventoryItem;
        world->disableType = InteractiveItem::DisableType::Destroy;
        droppedAmount = amount;
    } else {
        if (picked) {
            world = picked->GetComponent<InteractiveItem>();
            // Tested before the object is moved or shown, so a failure leaves it untouched.
            if (!world) {
                fail(picked->name() + " does not have InteractiveItem script!");
                return;
            }
            // Detached from its parent first, so that it no longer follows whatever it was
            // attached to when it was picked up.
            picked->SetParent(nullptr, true);
            picked->transform().SetPosition(position);
            picked->transform().SetRotation(rotation);
            // Picked up hidden by deactivation; back in the world it shows again.
            picked->SetActive(true);
            dropped = picked;
        } else {
            if (!saves) saves = SaveGameHandler::Instance();
            // No original object was found, so a single-item copy is created through the save
            // handler, which also removes it again if it turns out unusable.
            dropped = saves ? saves->InstantiateSaveableReference(item.ItemDrop, position, rotation.EulerAngles(), "")
                            : nullptr;
            if (!dropped) {
                fail("Cannot Instantiate World Item!");
                return;
            }
            world = dropped->GetComponent<InteractiveItem>();
            if (!world) {
                fail(dropped->name() + " does not have InteractiveItem script!");
                saves->RemoveSaveableObject(dropped, true, true);
                return;
            }
        }
        world->EnableObject();
        if (!constant) world->disableType = InteractiveItem::DisableType::Destroy;
        // Applied to single objects alone; a pack stands for many units and keeps its own look.
        ApplyPathTexture(*dropped, data.get());
    }

    world->itemAmount = droppedAmount;
    // The world object receives the very data object of the stack, so counters and flags set while
    // it was carried stay with it.
    if (!constant && world->itemData) world->itemData = data;

    if (auto* collider = dropped->GetComponent<engine::Collider>()) {
        // The drop point belongs to the player, so without this the object could collide with the
        // player's body and be pushed away. Turning the trigger off next lets it come to rest on
        // solid ground.
        if (engine::Collider* playerBody = PlayerRootCollider()) engine::Physics::IgnoreCollision(*collider, *playerBody);
        collider->isTrigger = false;
    }
    auto* body = dropped->GetComponent<engine::Rigidbody>();
    // A body is needed for the object to fall and take the push below, so one is added if the
    // prefab has none.
    if (!body) {
        body = dropped->AddComponent<engine::Rigidbody>();
        engine::Log(DropTag, "Rigidbody component added to " + dropped->name() + "!");
    }
    // Continuous detection suits a small object that is pushed hard, which could otherwise pass
    // through a thin floor between two physics steps.
    body->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
    if (engine::Camera* camera = Kestrane::Utility::Utilities::MainPlayerCamera())
        body->AddForce(camera->transform().forward() * (static_cast<float>(settings.DropStrength) * 10.0f));

    if (droppedAmount < 2 || Has(item, &Toggles::showItemOnUse) || item.ItemType == ItemType::Bullets) HideContexMenu();
    // The argument tells whether the whole stack goes: a pack of 12 passes true, while a single
    // unit passes false and leaves the rest in the slot. It comes last, after everything that can
    // fail.
    RemoveSelectedItem(droppedAmount > 1);
    // What now lies on the floor, as its examine title names it.
    engine::Observe(engine::ObservationKind::Info,
                    "Dropped: " + (world->examineTitle.empty() ? item.Title : world->examineTitle));
}

// ---- Examine ------------------------------------------------------------------------------------

void Inventory::ExamineItem() {
    // Shows a temporary copy of the item's drop template to the examine manager. The stack itself
    // is only read, so examining does not use anything up.
    const std::shared_ptr<Stack> stack =
        ValidSlot(selectedSlotID) ? Slots[static_cast<size_t>(selectedSlotID)].itemData : nullptr;
    if (!stack || !stack->item) {
        engine::LogError(Tag, "No item is selected; nothing is examined.");
        return;
    }
    if (Vorlun_GameManager* manager = gameManager.Get()) {
        manager->ShowInventory(false, false, false, true);
        manager->ShowCursor(false);
        manager->ShowConsoleCursor(false);
    }
    const Item& item = *stack->item;
    const std::string& path = item.ItemDrop.Object;
    // An item with no drop template has an empty path; nothing is created, and the check below
    // reports it.
    engine::GameObject* copy = path.empty() ? nullptr : engine::SceneLoader::InstantiateTemplate(path);
    if (!copy || !copy->GetComponent<InteractiveItem>()) {
        engine::LogError(Tag, "Examinable object " + (copy ? copy->name() : path) + " does not have an InteractiveItem.");
        if (copy) engine::Destroy(copy);
        return;
    }
    // Done before the hand-over, so the copy shows the stack's own picture, such as a particular
    // note or photo, from the start.
    ApplyPathTexture(*copy, stack->data.get());
    ScriptManager* rig = scriptManager.Get();
    auto* examine = rig ? rig->gameObject().GetComponent<Player::ExamineManager>() : nullptr;
    if (!examine) {
        engine::LogError(Tag, "No ExamineManager on the player rig; " + copy->name() + " is not examined.");
        engine::Destroy(copy);
        return;
    }
    // The copy passes to the examine manager here; the earlier exits destroy it themselves because
    // nobody else knows of it. Without settings the rotation is a default vector.
    examine->ExamineObject(copy, item.Settings ? item.Settings->examineRotation : engine::Vector3{});
    HideContexMenu();
}

// ---- Item selection -----------------------------------------------------------------------------

namespace {

// Opens the inventory for a pick: every slot picks instead of selecting; a slot holding an item is
// selectable when `selectable` says so, else tinted when `tinted` says so.
void OpenForPick(Inventory& inventory, engine::Component* script, const std::string& selectText,
                 const std::function<bool(const Inventory::Stack&)>& selectable,
                 const std::function<bool(const Inventory::Stack&)>& tinted) {
    // Setting the asking component is what makes CombineWith deliver the next pressed item to it
    // instead of combining.
    inventory.IItemSelectComponent = script;
    if (Vorlun_GameManager* manager = inventory.gameManager.Get()) manager->ShowInventory(true);
    if (!selectText.empty()) inventory.ShowNotificationFixed(selectText);
    for (const Inventory::Slot& record : inventory.Slots) {
        UI::InventorySlot* slot = record.widget.Get();
        if (!slot) continue;
        // Slots start out closed and are opened one by one below, so an empty slot stays
        // unselectable without a tint.
        slot->isSelectable = false;
        slot->isDraggable = false;
        slot->isItemSelect = true;
        if (!record.itemData) continue;
        if (selectable(*record.itemData)) {
            slot->isSelectable = true;
        } else if (tinted(*record.itemData)) {
            if (engine::Image* background = slot->SlotBackground.Get()) background->color = inventory.coloring.SlotDisabled;
        }
    }
    inventory.ShowContexMenu(false);
}

// Called instead of opening the inventory when there is nothing to offer; an empty text means the
// caller wants no message.
void ShowNothingToPick(const Inventory& inventory, const std::string& nullText) {
    if (nullText.empty()) return;
    if (Vorlun_GameManager* manager = inventory.gameManager.Get()) manager->ShowQuickMessage(nullText, "NoItems", false);
}

}  // namespace

void Inventory::OnInventorySelect(const std::vector<int>& selectableItems, const std::vector<std::string>& tags,
                                  engine::Component* script, const std::string& selectText,
                                  const std::string& nullText) {
    // Both this and the lambdas below capture by reference, which holds because OpenForPick calls
    // them before it returns and does not store them.
    auto listed = [&](int id) { return std::find(selectableItems.begin(), selectableItems.end(), id) != selectableItems.end(); };
    const bool anyListed = std::any_of(ItemsCache.begin(), ItemsCache.end(),
                                       [&](const InventoryItem& entry) { return entry.item && listed(entry.item->ID); });
    if (!anyListed) {
        ShowNothingToPick(*this, nullText);
        return;
    }
    // Asking for item 4 with the tag "red" gives three cases: a 4 holding "red" can be selected, a
    // 4 without it cannot but keeps its colour, and an item 9 is tinted as disabled.
    OpenForPick(
        *this, script, selectText,
        [&](const Stack& stack) { return listed(stack.itemID) && (tags.empty() || (stack.data && HoldsTag(*stack.data, tags))); },
        [&](const Stack& stack) { return !listed(stack.itemID); });
}

// The open-ended request: any item will do, so each filled slot becomes selectable and none is
// tinted. Only an inventory without items is turned away.
void Inventory::OnInventorySelect(engine::Component* script, const std::string& selectText, const std::string& nullText) {
    if (!AnyItemInventroy()) {
        ShowNothingToPick(*this, nullText);
        return;
    }
    OpenForPick(*this, script, selectText, [](const Stack&) { return true; }, [](const Stack&) { return false; });
}

}  // namespace Vorlun::Systems
