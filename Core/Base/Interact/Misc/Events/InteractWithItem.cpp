/*
 * Lets an object be used once, and only while the inventory holds the item itemID. UseObject
 * checks the item, starts the sound and clip, then fires the event and runs InventoryStep, either
 * at once or from a routine that waits for the clip. The isInteracted flag blocks further uses and
 * is the one thing saved; loading it as true fires the event again but leaves the inventory alone.
 */
#include "Core/Base/Interact/Misc/Events/InteractWithItem.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"

namespace Vorlun::Systems {

void InteractWithItem::UseObject() {
    // A negative itemID, the default, means no item is set, and the use ends without a hint.
    if (isInteracted || itemID < 0) return;
    if (!Inventory::HasReference()) return;
    Inventory* inventory = Inventory::Instance();

    if (!inventory->CheckItemInventory(itemID)) {
        if (showNoItemHint && Vorlun_GameManager::HasReference())
            Vorlun_GameManager::Instance()->ShowHintPopup(hintMessage, messageTime);
        return;
    }

    if (interactSound) engine::AudioSource::PlayClipAtPoint(interactSound, transform().position(), interactVolume);
    engine::Animation* animation = animObj.Get();
    const bool animated = animation && !animName.empty();
    if (animated) animation->Play(animName);
    // The wait applies only if a clip was really started. With eventAfterAnim set but no animation
    // or no clip name, the event and the item step run right away.
    if (eventAfterAnim && animated) {
        StartRoutine(EventAfterAnimation());
    } else {
        InteractEvent.Invoke();
        InventoryStep();
    }
    // Set here and not at the end of the routine, so a second use during the clip can't start
    // another routine and take or give the items twice.
    isInteracted = true;
}

engine::Routine InteractWithItem::EventAfterAnimation() {
    co_await engine::WaitForEndOfFrame{};
    // A missing animation also ends the wait, so losing the animated object doesn't hold back the
    // event and the items.
    co_await engine::WaitUntil([this] {
        engine::Animation* animation = animObj.Get();
        return !animation || !animation->isPlaying();
    });
    InteractEvent.Invoke();
    InventoryStep();
}

void InteractWithItem::InventoryStep() {
    if (!Inventory::HasReference()) return;
    Inventory* inventory = Inventory::Instance();
    if (removeItem) inventory->RemoveItem(itemID, false, false);
    // The default otherItemID of -1 adds nothing, even with addOtherItemID set.
    if (addOtherItemID && otherItemID >= 0) inventory->AddItem(otherItemID, otherItemAmount, nullptr, false);
}

std::optional<nlohmann::ordered_json> InteractWithItem::OnSave() {
    nlohmann::ordered_json block = nlohmann::ordered_json::object();
    block["isInteracted"] = isInteracted;
    return block;
}

void InteractWithItem::OnLoad(const nlohmann::ordered_json& token) {
    // The key is tested before it is indexed, because reading a missing key from a const JSON
    // object is undefined in nlohmann.
    if (!token.is_object() || !token.contains("isInteracted") || !token["isInteracted"].is_boolean()) {
        engine::LogError("InteractWithItem",
                         "The saved block of " + gameObject().Path() + " is not readable; it was skipped.");
        return;
    }
    isInteracted = token["isInteracted"].get<bool>();
    if (!isInteracted) return;
    // Listeners must bear being called again after each load. InventoryStep is left out on purpose
    // of the same rule: calling it here would take and give the items a second time.
    InteractEvent.Invoke();
    if (disableOnLoad) {
        if (engine::Animation* animation = animObj.Get()) animation->gameObject().SetActive(false);
    }
}

void InteractWithItem::Reflect(engine::TypeBuilder<InteractWithItem>& type) {
    type.Field("itemID", &InteractWithItem::itemID);
    type.Field("otherItemID", &InteractWithItem::otherItemID);
    type.Field("otherItemAmount", &InteractWithItem::otherItemAmount);
    type.Field("removeItem", &InteractWithItem::removeItem);
    type.Field("addOtherItemID", &InteractWithItem::addOtherItemID);
    type.Field("hintMessage", &InteractWithItem::hintMessage);
    type.Field("messageTime", &InteractWithItem::messageTime);
    type.Field("showNoItemHint", &InteractWithItem::showNoItemHint);
    type.Field("animObj", &InteractWithItem::animObj);
    type.Field("animName", &InteractWithItem::animName);
    type.Field("eventAfterAnim", &InteractWithItem::eventAfterAnim);
    type.Field("disableOnLoad", &InteractWithItem::disableOnLoad);
    type.Field("interactSound", &InteractWithItem::interactSound);
    type.Field("interactVolume", &InteractWithItem::interactVolume).Range(0, 1);
    type.Field("InteractEvent", &InteractWithItem::InteractEvent);
    type.Field("isInteracted", &InteractWithItem::isInteracted);
    type.Method("UseObject", &InteractWithItem::UseObject);
}

}  // namespace Vorlun::Systems
