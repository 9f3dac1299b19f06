/*
 * Finds the object in the middle of the player's view each frame, shows what can be done with it,
 * and carries out the use when the button is pressed. The frame step first acts on the target
 * remembered from the previous frame, then casts a new ray and hands the result to OnHit or
 * OnNoHit, which refresh the cached components, crosshair, outline and prompt rows. A use goes
 * through Interact, which shows the object's message, lets PickUp settle the inventory side, and
 * only on success sends "UseObject" and shows the item message. References to the manager, camera
 * and item switcher are looked up lazily by Resolve and may be null at any step.
 */
#include "Core/Base/Managers/MainScripts/InteractManager.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/DragRigidbody/DraggableObject.h"
#include "Core/Base/DynamicObjects/DynamicObject.h"
#include "Core/Base/Interact/CrosshairReticle.h"
#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Interact/Message.h"
#include "Core/Base/Interact/UIObjectInfo.h"
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/UI/Game/TextsSource.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/Item.h"
#include "Root/Common/OutlineController.h"
#include "Root/Input/Scripts/InGameInterfaceController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Ray.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace Vorlun::Player {

namespace {

using Systems::InteractiveItem;

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values other than EOF, which a plain char can hold for non-ASCII text.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

template <typename T>
T* Find(engine::GameObject& object) {
    return object.GetComponent<T>();
}

// The plank of a barricade comes with the doors and fixtures; until then it is known by the name
// its type registers under.
bool HasPlank(const engine::GameObject& object) {
    // Null entries and components without type information are skipped. The match is on the exact
    // name, so a type derived from the plank under another name does not count.
    for (const auto& component : object.components())
        if (const engine::TypeInfo* type = component ? component->Type() : nullptr; type && type->name == "DynamicObjectPlank")
            return true;
    return false;
}

}  // namespace

// The defaults are copied before any reticle can overwrite the live values; ResetCrosshair later
// restores from these copies. Changing the crosshair fields after this point therefore lasts only
// until the next reset.
void InteractManager::OnCreate() {
    default_interactCrosshair = interactCrosshair;
    default_interactSize = interactSize;
    default_crosshairSize = crosshairSize;
    Resolve();
    // At once when the table is loaded or the scene has none.
    Systems::TextsSource::Subscribe(*this, [this] { LoadWords(); });
}

// A second attempt, for a manager or rig that did not exist yet when OnCreate ran.
void InteractManager::OnStart() { Resolve(); }

// Fills the words that PromptRows, PickUp and the message methods read as plain members, so a
// changed text shows only after this has run again.
void InteractManager::LoadWords() {
    using Systems::TextsSource;
    TakeText = TextsSource::GetText("Interact.Take", "Take");
    UseText = TextsSource::GetText("Interact.Use", "Use");
    GrabText = TextsSource::GetText("Interact.Grab", "Grab");
    UnlockText = TextsSource::GetText("Interact.Unlock", "Unlock");
    DragText = TextsSource::GetText("Interact.Drag", "Drag");
    ExamineText = TextsSource::GetText("Interact.Examine", "Examine");
    RemoveText = TextsSource::GetText("Interact.Remove", "Remove");
    PickupHint = TextsSource::GetText("Interact.PickupHint", "You took the");
    PickupMessage = TextsSource::GetText("Interact.PickupMessage", "Picked up");
    BackpacksMax = TextsSource::GetText("Interact.BackpacksMax", "You can't carry more backpacks!");
    CantTake = TextsSource::GetText("Interact.CantTake", "You can't take more");
    NoInventorySpace = TextsSource::GetText("Interact.NoInventorySpace", "No inventory space!");
}

// Fills only the references that are still missing, so it can be called repeatedly. A CrosshairUI
// that is already set is kept; otherwise it is taken from the manager at the moment the manager is
// found.
void InteractManager::Resolve() {
    if (!gameManager_.IsValid() && Systems::Vorlun_GameManager::HasReference()) {
        gameManager_ = Systems::Vorlun_GameManager::Instance();
        if (!CrosshairUI.IsValid()) CrosshairUI = gameManager_->userInterface.Crosshair;
    }
    if ((!playerCam_.IsValid() || !itemSwitcher_.IsValid()) && Systems::ScriptManager::HasReference()) {
        Systems::ScriptManager* rig = Systems::ScriptManager::Instance();
        if (!playerCam_.IsValid()) playerCam_ = rig->MainCamera;
        if (!itemSwitcher_.IsValid()) itemSwitcher_ = rig->C<ItemSwitcher>();
    }
}

// The order matters: references, then input, then the use of the old target, then the new ray.
// Prompts are drawn last and so reflect whatever the use has just changed.
void InteractManager::OnFrame() {
    using Kestrane::Input::InputHandler;
    if (!gameManager_.IsValid() || !playerCam_.IsValid()) Resolve();
    Systems::Vorlun_GameManager* manager = gameManager_.Get();
    const bool zooming = manager && manager->isWeaponZooming;

    if (InputHandler::InputIsInitialized()) {
        auto use = InputHandler::CompositeOf("Use", "Default");
        auto examine = InputHandler::CompositeOf("Examine", "Default");
        // An action without a composite gives an empty path, which Row then passes on as it is.
        bp_Use = use ? use->GetBindingPath() : std::string();
        bp_Pickup = examine ? examine->GetBindingPath() : std::string();
        UsePressed = InputHandler::ReadButtonOnce(*this, "Use", "Default");
    }

    // The press acts on the target found in the previous frame, and only while that object is
    // still there: a target hidden or destroyed since then is not used again.
    if (UsePressed) {
        engine::GameObject* target = RaycastObject.Get();
        if (target && target->activeInHierarchy() && !target->IsPendingDestroy() && !isPressed && !inUse &&
            !zooming) {
            Interact(target);
            // Set after the use and cleared only in a frame where UsePressed is false, so a press
            // that stays true over several frames calls Interact once.
            isPressed = true;
        }
    } else {
        isPressed = false;
    }

    engine::GameObject* found = nullptr;
    if (engine::Camera* camera = playerCam_.Get()) {
        const engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0});
        // cullLayers decides what the ray can strike, and interactLayers is tested on the object
        // struck. A wall in the first mask but not the second therefore counts as no target, and
        // the item behind it is not reached. For layer 8 the test is (mask >> 8) & 1, so a mask of
        // 0x100 passes; & 31 keeps the shift within 32 bits. Zooming a weapon also drops the
        // target.
        if (auto hit = engine::Physics::Raycast(ray.origin, ray.direction, RaycastRange, cullLayers))
            if (hit->gameObject && ((interactLayers >> (hit->gameObject->layer() & 31)) & 1u) && !zooming)
                found = hit->gameObject;
    }
    if (found) {
        OnHit(*found);
    } else {
        OnNoHit();
    }
}

// Runs in each frame with a target, not just the first. The old rows are hidden only when the
// target changes, and this must come before RaycastObject is overwritten, since that is what the
// comparison uses.
void InteractManager::OnHit(engine::GameObject& hit) {
    Systems::Vorlun_GameManager* manager = gameManager_.Get();
    if (&hit != RaycastObject.Get() && manager) manager->HideSprites(0);

    RaycastObject = &hit;
    // Every lookup is stored even when it finds nothing, so no component of the previous target is
    // left over. OnNoHit clears just some of these references; the prompt code is reached only
    // from here, after all have been refreshed.
    dragRigidbody = Find<Systems::DraggableObject>(hit);
    interactItem = Find<InteractiveItem>(hit);
    dynamicObj = Find<Systems::DynamicObject>(hit);
    objectInfo = Find<Systems::UIObjectInfo>(hit);
    outlineController = Find<Root::Common::OutlineController>(hit);
    isCorrectLayer = true;

    if (manager)
        if (auto* mobile = manager->inGameInterface.Get()) mobile->AddUseReason("interact");

    Systems::DynamicObject* dynamic = dynamicObj.Get();
    // A locked dynamic object does not take over the reticle's sprite and size, even if it has a
    // reticle.
    if (auto* reticle = Find<UI::CrosshairReticle>(hit);
        reticle && !(dynamic && dynamic->useType == Systems::Type_Use::Locked)) {
        interactCrosshair = reticle->interactSprite;
        interactSize = reticle->size;
    }

    // After the reticle above: a reticle so shows from the second frame over a new object.
    if (engine::GameObject* last = LastRaycastObject.Get(); last && last != &hit) {
        OutlineOff(last);
        ResetCrosshair();
    }
    // OnNoHit does not clear this. Looking away and back at the same object therefore skips the
    // reset above, and its reticle shows at once.
    LastRaycastObject = RaycastObject;

    if (Systems::UIObjectInfo* info = objectInfo.Get(); info && !info->ObjectTitle.empty() && manager)
        manager->ShowInteractInfo(info->ObjectTitle);
    if (Root::Common::OutlineController* outline = outlineController.Get(); outline && outline->isActiveAndEnabled())
        outline->EnableEffect();
    // While inUse is set, the rows are not drawn, but title, outline and crosshair are still
    // updated.
    if (!inUse) PromptRows(hit);
    CrosshairChange(true);
}

// Runs in each frame without a target, so its steps must bear repetition. The reset comes before
// CrosshairChange, which reads the size that the reset restores.
void InteractManager::OnNoHit() {
    ResetCrosshair();
    CrosshairChange(false);
    Systems::Vorlun_GameManager* manager = gameManager_.Get();
    if (manager) manager->HideSprites(0);
    RaycastObject = nullptr;
    interactItem = nullptr;
    dynamicObj = nullptr;
    isCorrectLayer = false;
    if (manager)
        if (auto* mobile = manager->inGameInterface.Get()) mobile->RemoveUseReason("interact");
    // RaycastObject is already null here, so the outline is reached through LastRaycastObject.
    OutlineOff(LastRaycastObject.Get());
}

void InteractManager::OutlineOff(engine::GameObject* object) {
    if (!object) return;
    if (auto* outline = object->GetComponent<Root::Common::OutlineController>(); outline && outline->isActiveAndEnabled())
        outline->DisableEffect();
}

// Shows one prompt line: glyphUse picks the binding of the Use action, otherwise that of Examine.
// Without a manager nothing is shown.
void InteractManager::Row(int row, const std::string& word, bool glyphUse) {
    if (Systems::Vorlun_GameManager* manager = gameManager_.Get())
        manager->ShowInteractSprite(row, word, glyphUse ? bp_Use : bp_Pickup);
}

// The order of the checks is the priority, and the first kind that matches returns: dynamic
// object, item, plank, draggable, then anything else. An object with both DynamicObject and
// InteractiveItem thus gets only the dynamic object's row.
void InteractManager::PromptRows(engine::GameObject& target) {
    constexpr bool Use = true;
    constexpr bool Examine = false;
    Systems::UIObjectInfo* info = objectInfo.Get();
    Systems::DraggableObject* drag = dragRigidbody.Get();
    const std::string infoWord = info && !info->UseText.empty() ? info->UseText : UseText;

    if (Systems::DynamicObject* dynamic = dynamicObj.Get()) {
        // A locked object whose key is missing falls through to the ordinary word, so it still
        // gets a row.
        if (dynamic->useType == Systems::Type_Use::Locked && dynamic->CheckHasKey()) {
            Row(1, UnlockText, Use);
        } else if (info) {
            Row(1, infoWord, Use);
        } else {
            Row(1, dynamic->interactType == Systems::Type_Interact::Mouse ? DragText : UseText, Use);
        }
        return;
    }
    if (InteractiveItem* item = interactItem.Get()) {
        Systems::Vorlun_GameManager* manager = gameManager_.Get();
        if (item->interactShowTitle && !item->examineTitle.empty() && manager)
            manager->ShowInteractInfo(item->examineTitle);
        const bool onlyExamine = item->itemType == InteractiveItem::ItemType::OnlyExamine;
        // Here the Examine button means grabbing, so row 2 offers Grab and no examine row is
        // added. An OnlyExamine item gets no rows in this case.
        if (drag && drag->dragAndUse) {
            if (!onlyExamine) {
                Row(1, TakeText, Use);
                Row(2, GrabText, Examine);
            }
            return;
        }
        switch (item->itemType) {
            case InteractiveItem::ItemType::OnlyExamine:
                if (!(manager && manager->isHeld)) Row(1, ExamineText, Examine);
                break;
            case InteractiveItem::ItemType::GenericItem:
                Row(1, UseText, Use);
                break;
            case InteractiveItem::ItemType::InventoryItem:
            case InteractiveItem::ItemType::SwitcherItem:
            case InteractiveItem::ItemType::BackpackExpand:
                Row(1, TakeText, Use);
                break;
        }
        // OnlyExamine items already had their examine prompt in row 1, so this adds a second row
        // just for the other kinds.
        if (!onlyExamine && item->examineType != InteractiveItem::ExamineType::None) Row(2, ExamineText, Examine);
        return;
    }
    if (HasPlank(target)) {
        Row(1, RemoveText, Use);
        return;
    }
    if (drag) {
        if (drag->dragAndUse) {
            Row(1, infoWord, Use);
            Row(2, GrabText, Examine);
        } else {
            Row(1, GrabText, Examine);
        }
        return;
    }
    Row(1, infoWord, Use);
}

// Switches the image component itself; sprite and size stay as they were.
void InteractManager::CrosshairVisible(bool state) {
    if (engine::Image* image = CrosshairUI.Get()) image->SetEnabled(state);
}

void InteractManager::ResetCrosshair() {
    interactCrosshair = default_interactCrosshair;
    interactSize = default_interactSize;
    crosshairSize = default_crosshairSize;
}

void InteractManager::CrosshairChange(bool useTexture) {
    engine::Image* image = CrosshairUI.Get();
    if (!image) return;
    const std::shared_ptr<engine::Sprite>& sprite = useTexture ? interactCrosshair : defaultCrosshair;
    const int size = useTexture ? interactSize : crosshairSize;
    // This is called every frame, so an unchanged sprite ends it here. The size is written only
    // together with a new sprite.
    if (image->sprite == sprite) return;
    image->sprite = sprite;
    engine::RectTransform::Ensure(image->gameObject())
        .SetSizeDelta({static_cast<float>(size), static_cast<float>(size)});
}

void InteractManager::Quick(const std::string& message, const std::string& id, bool isWarning) {
    if (Systems::Vorlun_GameManager* manager = gameManager_.Get()) manager->ShowQuickMessage(message, id, isWarning);
}

// The object's own message is shown before the pickup is tried, so it appears even when PickUp
// refuses. A refusal ends the use: no "UseObject" and no item message. Objects without an
// InteractiveItem skip the pickup and just get the event.
void InteractManager::Interact(engine::GameObject* target) {
    if (!target) return;
    if (!gameManager_.IsValid()) Resolve();
    Systems::Vorlun_GameManager* manager = gameManager_.Get();
    InteractiveItem* item = target->GetComponent<InteractiveItem>();
    if (item && item->itemType == InteractiveItem::ItemType::OnlyExamine) return;

    if (auto* message = target->GetComponent<Systems::Message>(); message && manager) {
        switch (message->messageType) {
            case Systems::Message::MessageType::Hint:
                manager->ShowHintPopup(message->message, message->messageTime);
                break;
            case Systems::Message::MessageType::PickupHint:
                manager->ShowHintPopup(PickupHint + " " + message->message, message->messageTime);
                break;
            case Systems::Message::MessageType::Message:
                manager->ShowQuickMessage(message->message, "", false);
                break;
            case Systems::Message::MessageType::ItemName:
                manager->ShowQuickMessage(PickupMessage + " " + message->message, "", false);
                break;
        }
    }

    if (!item) {
        InteractEvent(target);
        return;
    }
    std::string shortcut;
    if (!PickUp(*item, shortcut)) return;
    // ItemMessage reads the item after the "UseObject" handlers have run, so those handlers must
    // leave the component alive until this call is over.
    InteractEvent(target);
    ItemMessage(*item, shortcut);
}

// Returns true if the use may go on, which includes taking only part of a stack. The shortcut is
// written only where AddItem is called; on the other paths it keeps the caller's value.
bool InteractManager::PickUp(InteractiveItem& item, std::string& shortcut) {
    using Kind = InteractiveItem::ItemType;
    // Generic items never touch the inventory, so they work in a scene that has none.
    if (item.itemType == Kind::GenericItem) return true;
    Systems::Inventory* inventory = Systems::Inventory::HasReference() ? Systems::Inventory::Instance() : nullptr;
    if (!inventory) {
        engine::LogError("InteractManager", "No inventory in the scene; " + item.gameObject().name() + " stays.");
        return false;
    }
    if (item.itemType == Kind::BackpackExpand) {
        // Reaching the maximum exactly is allowed: with 10 slots and a maximum of 12, an expansion
        // of 2 passes, while one of 5 gives 15 and is refused whole.
        if (inventory->settings.SlotAmount + item.invExpandAmount > inventory->settings.MaxSlots) {
            Quick(BackpacksMax, "", true);
            return false;
        }
        inventory->ExpandSlots(item.invExpandAmount);
        return true;
    }

    std::shared_ptr<Systems::Item> record = inventory->GetItem(item.inventoryID);
    if (!record) {
        engine::LogError("InteractManager", "No inventory item with ID " + std::to_string(item.inventoryID) + " for " +
                                                item.gameObject().name() + "; it stays.");
        return false;
    }
    // A negative amount counts as zero, so the room computed below as limit - held can never
    // exceed the limit.
    const int held = std::max(inventory->GetItemAmount(record->ID), 0);
    const int limit = record->Settings->maxStackAmount;  // 0: no limit
    // Refused only if both checks fail: either one succeeding is enough to go on to the limit
    // checks.
    if (!inventory->CheckInventorySpace() && !inventory->CheckItemInventoryStack(item.inventoryID)) {
        Quick(NoInventorySpace, "NoSpace");
        return false;
    }

    if (item.itemType == Kind::SwitcherItem) {
        if (limit > 0 && held >= limit) {
            Quick(CantTake + " " + record->Title, "MaxItemCount");
            return false;
        }
        shortcut = inventory->AddItem(item.inventoryID, item.itemAmount, nullptr, item.autoShortcut);
        // Without a switcher the item is still added; only the selection and the weapon record are
        // skipped. The two are independent: a weapon is recorded even when autoSwitch is off.
        if (ItemSwitcher* switcher = itemSwitcher_.Get()) {
            if (item.autoSwitch) switcher->SelectSwitcherItem(item.switcherID);
            if (record->ItemType == Systems::ItemType::Weapon) switcher->weaponItem = item.switcherID;
        }
        return true;
    }

    // An inventory item.
    if (limit > 0 && held + item.itemAmount > limit) {
        // A stack already at or above its limit takes nothing: the world amount never grows.
        if (held >= limit) {
            Quick(CantTake + " " + record->Title, "MaxItemCount");
            item.needToRemove = false;
            return false;
        }
        // Takes what fits and leaves the rest in the world. With a limit of 10, 7 held and 5 in
        // the item, 3 are added, the item keeps 2 and needToRemove is false. The result is still
        // true, so the event and message follow.
        const int added = limit - held;
        shortcut = inventory->AddItem(item.inventoryID, added, item.itemData, item.autoShortcut);
        item.itemAmount -= added;
        item.needToRemove = false;
        return true;
    }
    // Reached when the whole amount fits or the limit is 0. The item's amount is left unchanged,
    // and needToRemove marks it as fully taken.
    item.needToRemove = true;
    shortcut = inventory->AddItem(item.inventoryID, item.itemAmount, item.itemData, item.autoShortcut);
    return true;
}

void InteractManager::ItemMessage(InteractiveItem& item, const std::string& shortcut) {
    Systems::Vorlun_GameManager* manager = gameManager_.Get();
    if (!manager) return;
    switch (item.messageType) {
        case InteractiveItem::MessageType::ItemName:
            manager->ShowQuickMessage(PickupMessage + " " + item.titleOrMsg, "", false);
            break;
        case InteractiveItem::MessageType::Message:
            manager->ShowQuickMessage(item.titleOrMsg, "", false);
            break;
        case InteractiveItem::MessageType::PickupHint: {
            // The tips are copied so that the "?" placeholder survives in the item, which may be
            // used again after a partial pickup. Only the first "?" is replaced by the shortcut;
            // later ones stay.
            std::vector<InteractiveItem::MessageTip> tips = item.messageTips;
            for (InteractiveItem::MessageTip& tip : tips) {
                if (tip.InputAction != "?") continue;
                tip.InputAction = shortcut;
                break;
            }
            // With the default hint, a title "Brass Key" gives "You took the brass key" in the
            // English words. Otherwise the item's text is shown unchanged, capitals included.
            const std::string text = item.useDefaultHint ? PickupHint + " " + Lower(item.titleOrMsg) : item.titleOrMsg;
            // The pointer refers to the local copy, which ends with this case.
            manager->ShowHintPopup(text, item.messageTime, &tips);
            break;
        }
        case InteractiveItem::MessageType::None:
            break;
    }
}

// The rows are hidden before the handlers run. If the object is still hit afterwards, OnHit draws
// them again in the same frame. A null target only hides the rows.
void InteractManager::InteractEvent(engine::GameObject* target) {
    if (!gameManager_.IsValid()) Resolve();
    if (Systems::Vorlun_GameManager* manager = gameManager_.Get()) manager->HideSprites(0);
    if (target) target->SendMessage("UseObject");
}

// Exposes the tuning values and inUse by name. The prompt words are left out because LoadWords
// fills them, and so are the default_ copies, which OnCreate takes from the crosshair fields
// listed here.
void InteractManager::Reflect(engine::TypeBuilder<InteractManager>& type) {
    type.Field("RaycastRange", &InteractManager::RaycastRange);
    type.Field("cullLayers", &InteractManager::cullLayers);
    type.Field("interactLayers", &InteractManager::interactLayers);
    type.Field("defaultCrosshair", &InteractManager::defaultCrosshair);
    type.Field("crosshairSize", &InteractManager::crosshairSize);
    type.Field("interactCrosshair", &InteractManager::interactCrosshair);
    type.Field("interactSize", &InteractManager::interactSize);
    type.Field("inUse", &InteractManager::inUse);
}

}  // namespace Vorlun::Player
