/*
 * Takes a world item through set-up, use, hiding, saving and loading. OnCreate hooks it to the
 * inventory's updates and builds its custom data; UseObject plays the sound, notifies other
 * components on the object and then removes or hides it as disableType says. For the carried
 * kinds, inventory and switcher items, the custom data also holds the object's path, its scene and
 * a pointer back to it, and OnFixedStep keeps the path current. OnLoad reads the keys OnSave
 * writes and reuses EnableObject and DisableObject, so a restored item is hidden the same way as a
 * used one.
 */
#include "Core/Base/Interact/InteractiveItem.h"

#include "Core/Base/Interact/ItemEvent.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/UI/FloatingIcon/FloatingIconManager.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/Item.h"
#include "Core/Base/UI/Inventory/ItemData.h"
#include "Core/Base/UI/Objective/TriggerObjective.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/MeshRenderer.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace Vorlun::Systems {

namespace {

constexpr const char* Tag = "InteractiveItem";
constexpr const char* ObjectPath = "object_path";
constexpr const char* ObjectScene = "object_scene";

using Json = nlohmann::ordered_json;

Json VectorJson(engine::Vector3 v) { return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

// Checks all three axes before it writes, so a failure leaves `out` untouched.
bool ReadVector(const Json& token, engine::Vector3& out) {
    if (!token.is_object()) return false;
    for (const char* axis : {"x", "y", "z"})
        if (!token.contains(axis) || !token[axis].is_number()) return false;
    out = {token["x"].get<float>(), token["y"].get<float>(), token["z"].get<float>()};
    return true;
}

// Reads one key of a block; a missing key or one of another kind is named in `bad`.
template <typename T>
bool ReadKey(const Json& block, const char* key, T& out, std::string& bad) {
    auto it = block.find(key);
    bool ok = false;
    if (it != block.end()) {
        if constexpr (std::is_same_v<T, bool>) {
            ok = it->is_boolean();
        } else {
            // The range is tested on the JSON value, before the conversion: 3000000000 is a valid
            // JSON integer but does not fit a 32-bit int, so it is refused instead of being
            // wrapped.
            ok = it->is_number_integer() && *it >= std::numeric_limits<int>::min() && *it <= std::numeric_limits<int>::max();
        }
    }
    // On failure `out` keeps its value, which is how OnLoad leaves the authored values in place.
    // The names gather into one quoted list: after "inv_id", a failing "examined" is added behind
    // a comma.
    if (!ok) {
        bad += (bad.empty() ? "\"" : ", \"") + std::string(key) + "\"";
        return false;
    }
    out = it->get<T>();
    return true;
}

}  // namespace

void InteractiveItem::OnCreate() {
    const bool carried = itemType == ItemType::InventoryItem || itemType == ItemType::SwitcherItem;
    if (carried && Inventory::HasReference()) {
        // The callback holds a Ref instead of a bare `this` and resolves it on each update, so a
        // Ref that yields null just skips the call.
        Inventory::Subscribe([self = engine::Ref<InteractiveItem>(this)] {
            if (InteractiveItem* item = self.Get()) item->OnInventoryItemUpdate();
        });
    } else if (examineType != ExamineType::None && useItemTitle) {
        // This branch also takes a carried item when there is no inventory to ask; its own
        // titleOrMsg then serves as the examine title.
        examineTitle = titleOrMsg;
    }
    // The parts flagged here leave position and rotation out of their saved block; see OnSave.
    for (engine::Ref<InteractiveItem>& part : allowedInteracts)
        if (InteractiveItem* item = part.Get()) item->isChild = true;
    if (ScriptManager::HasReference()) audioSource = ScriptManager::Instance()->SoundEffects;
    // Data that is already set stays; building it again would replace it with the authored pairs.
    if (!itemData) SetItemCustomData(itemCustomData);
}

void InteractiveItem::SetItemCustomData(const std::vector<ItemDataPair>& pairs) {
    Json dictionary = Json::object();
    // A later pair with the same key replaces an earlier one. The path and scene keys are written
    // after this loop, so for carried items they win over authored pairs of the same name.
    for (const ItemDataPair& pair : pairs) dictionary[pair.Key] = pair.Value;
    const bool carried = itemType == ItemType::InventoryItem || itemType == ItemType::SwitcherItem;
    if (carried) {
        objectParentPath = Kestrane::Utility::Utilities::GameObjectPath(gameObject());
        dictionary[ObjectPath] = objectParentPath;
        engine::Scene* scene = engine::Runtime::Get().activeScene();
        dictionary[ObjectScene] = scene ? scene->name() : std::string();
    }
    itemData = std::make_shared<UI::ItemData>(std::move(dictionary));
    // The inventory finds its way back here on a drop, also where the path finds nothing.
    if (carried) itemData->pickedObject = &gameObject();
}

void InteractiveItem::OnFixedStep() {
    // A switcher item is tracked even without itemData, whereas an inventory item needs it. That
    // is why the write below tests the pointer again.
    const bool tracked = (itemType == ItemType::InventoryItem && itemData) || itemType == ItemType::SwitcherItem;
    if (!tracked) return;
    std::string path = Kestrane::Utility::Utilities::GameObjectPath(gameObject());
    if (path == objectParentPath) return;
    objectParentPath = std::move(path);
    // The Exist test keeps the path out of custom data that does not have the key.
    // objectParentPath is updated either way, so the next step compares against the new path.
    if (itemData && itemData->Exist(ObjectPath)) itemData->Set(ObjectPath, objectParentPath);
}

// Remembers where the item was when it last hit something solid other than the player. The stored
// point is the item's own position, not the contact point.
void InteractiveItem::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.otherIsTrigger) return;
    if (collision.gameObject && collision.gameObject->CompareTag("Player")) return;
    lastFloorPosition = transform().position();
}

// Sound, event and objective come before the needToRemove test, so an item that stays in place
// still triggers them when used. Examine-only items leave before any of this.
void InteractiveItem::UseObject() {
    if (itemType == ItemType::OnlyExamine) return;
    engine::GameObject& object = gameObject();
    if (pickupSound)
        if (engine::AudioSource* source = audioSource.Get()) {
            // The source is the one OnCreate took from ScriptManager, not one owned by this item,
            // so clip and volume are set anew for each pick-up.
            source->clip = pickupSound;
            source->volume = pickupVolume;
            source->Play();
        }
    if (auto* event = object.GetComponent<ItemEvent>()) event->OnItemEvent();
    if (auto* objective = object.GetComponent<TriggerObjective>()) objective->OnTrigger();
    if (!needToRemove) return;

    // The save handler is told first, while the object pointer is still good; the Destroy case
    // below ends the object's life.
    if (SaveGameHandler::HasReference()) SaveGameHandler::Instance()->RemoveSaveableObject(&object, false, false);
    switch (disableType) {
        case DisableType::Destroy:
            if (FloatingIconManager::HasReference()) {
                FloatingIconManager::Instance()->DestroySafely(&object, true);
            } else {
                engine::Destroy(&object);
            }
            break;
        case DisableType::DisableObject:
            object.SetActive(false);
            break;
        case DisableType::DisableRenderer:
            // Unlike the DisableObject case, this leaves the object itself active, so its
            // components go on running and EnableObject can undo the hiding.
            DisableObject();
            break;
        case DisableType::None:
            break;
    }
}

void InteractiveItem::EnableObject() {
    engine::GameObject& object = gameObject();
    // The body gets fixed values, not the ones it had before it was hidden: gravity on, kinematic
    // off.
    if (auto* body = object.GetComponent<engine::Rigidbody>()) {
        body->collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
        body->useGravity = true;
        body->isKinematic = false;
    }
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(true);
    if (auto* collider = object.GetComponent<engine::Collider>()) collider->SetEnabled(true);
    // Whatever kind the item is, the children its hiding switched off come back.
    for (engine::Ref<engine::GameObject>& child : disabledChildren_)
        if (engine::GameObject* o = child.Get()) o->SetActive(true);
    // Emptied once used, so the next hiding starts a fresh list and old entries cannot switch on a
    // child that something else has turned off since.
    disabledChildren_.clear();
    // For inventory items each direct child is switched on, whether or not DisableObject had
    // recorded it.
    if (itemType == ItemType::InventoryItem)
        for (engine::GameObject* child : object.children()) child->SetActive(true);
}

void InteractiveItem::DisableObject() {
    engine::GameObject& object = gameObject();
    if (auto* body = object.GetComponent<engine::Rigidbody>()) {
        body->collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
        body->useGravity = false;
        body->isKinematic = true;
    }
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
    if (auto* collider = object.GetComponent<engine::Collider>()) collider->SetEnabled(false);
    for (engine::GameObject* child : object.children()) {
        // Children that are already off are not recorded, so the list holds just those this method
        // hid. A second call in a row finds them all off and adds no duplicates.
        if (!child->activeSelf()) continue;
        child->SetActive(false);
        disabledChildren_.emplace_back(child);
    }
}

std::optional<nlohmann::ordered_json> InteractiveItem::OnSave() {
    engine::GameObject& object = gameObject();
    auto* renderer = object.GetComponent<engine::MeshRenderer>();
    // An object without a MeshRenderer saves no block at all. The renderer->enabled() call further
    // down relies on this return.
    if (!renderer) return std::nullopt;
    Json block = Json::object();
    // An examined item or a part of another one goes back to its authored place.
    if (!isExamining && !isChild) {
        block["position"] = VectorJson(transform().position());
        block["rotation"] = VectorJson(transform().eulerAngles());
    }
    block["inv_id"] = inventoryID;
    block["inv_amount"] = itemAmount;
    block["weapon_id"] = switcherID;
    block["examined"] = isExamined;
    // Missing custom data is written as an empty data object, so OnLoad still finds the key.
    block["customData"] = itemData ? itemData->ToJson() : Json{{"data", Json::object()}};
    // Despite the key's name, true means shown and false means hidden: a DisableRenderer item
    // whose renderer is off saves false, and OnLoad answers that with DisableObject(). For the
    // None and Destroy types true is written and has no effect on loading.
    bool state = true;
    if (disableType == DisableType::DisableObject) state = object.activeSelf();
    if (disableType == DisableType::DisableRenderer) state = renderer->enabled();
    block["stateDisable"] = state;
    block["floatingIcon"] = floatingIconState;
    // The kind: an item taken from examine mode and left in place becomes examine-only.
    block["item_type"] = static_cast<int>(itemType);
    return block;
}

// Each key is handled by itself: a bad one is added to `bad` and leaves its member alone, while
// the others still apply. One log line at the end names them all.
void InteractiveItem::OnLoad(const nlohmann::ordered_json& token) {
    engine::GameObject& object = gameObject();
    if (!token.is_object()) {
        engine::LogError(Tag, object.name() + ": the saved block is not an object; the authored state is kept.");
        return;
    }
    std::string bad;
    auto position = token.find("position");
    auto rotation = token.find("rotation");
    // A missing pair is not reported, because OnSave leaves it out for examined items and for
    // parts of others. Both vectors are parsed before either is applied, so a bad rotation cannot
    // leave the item moved but not turned.
    if (position != token.end() && rotation != token.end()) {
        engine::Vector3 p;
        engine::Vector3 r;
        if (ReadVector(*position, p) && ReadVector(*rotation, r)) {
            transform().SetPosition(p);
            transform().SetEulerAngles(r);
        } else {
            bad += "\"position\", \"rotation\"";
        }
    }
    ReadKey(token, "inv_id", inventoryID, bad);
    ReadKey(token, "inv_amount", itemAmount, bad);
    ReadKey(token, "weapon_id", switcherID, bad);
    ReadKey(token, "examined", isExamined, bad);
    ReadKey(token, "floatingIcon", floatingIconState, bad);
    if (auto custom = token.find("customData"); custom != token.end()) {
        std::string error;
        if (std::shared_ptr<UI::ItemData> data = UI::ItemData::FromJson(*custom, error)) {
            itemData = std::move(data);
            // FromJson yields a new ItemData, so the pointer back to this object, first set in
            // SetItemCustomData, has to be set again.
            if (itemType == ItemType::InventoryItem || itemType == ItemType::SwitcherItem) itemData->pickedObject = &object;
        } else {
            bad += (bad.empty() ? "\"" : ", \"") + std::string("customData") + "\"";
        }
    } else {
        bad += (bad.empty() ? "\"" : ", \"") + std::string("customData") + "\"";
    }
    // A block without this key keeps the current kind without a report. Values 0 to 4 pass; a kind
    // appended after BackpackExpand needs this upper bound moved, or its saves are rejected here.
    if (auto kind = token.find("item_type"); kind != token.end()) {
        if (kind->is_number_integer() && *kind >= 0 && *kind <= static_cast<int>(ItemType::BackpackExpand)) {
            itemType = static_cast<ItemType>(kind->get<int>());
        } else {
            bad += (bad.empty() ? "\"" : ", \"") + std::string("item_type") + "\"";
        }
    }
    bool state = true;
    if (ReadKey(token, "stateDisable", state, bad)) {
        // disableType comes from the object and not from the block, so the saved state acts only
        // on the type that gives it a meaning.
        if (disableType == DisableType::DisableObject) object.SetActive(state);
        if (disableType == DisableType::DisableRenderer) {
            if (state) {
                EnableObject();
            } else {
                DisableObject();
            }
        }
    }
    if (!bad.empty())
        engine::LogError(Tag, object.name() + ": the saved block lacks or mistypes " + bad + "; their authored values are kept.");
    // Runs last because it depends on what was just restored: the kind decides whether to ask, and
    // inventoryID decides which title comes back.
    if (itemType == ItemType::InventoryItem || itemType == ItemType::SwitcherItem) OnInventoryItemUpdate();
}

void InteractiveItem::OnInventoryItemUpdate() {
    if (!Inventory::HasReference()) return;
    std::shared_ptr<Item> item = Inventory::Reference->GetItem(inventoryID);
    // With no record for the id, both titles stay as they were.
    if (!item) return;
    titleOrMsg = item->Title;
    if (useItemTitle) examineTitle = item->Title;
}

// itemData and the members listed as run-time state in the header are not registered, so they
// start from their header defaults and change through code.
void InteractiveItem::Reflect(engine::TypeBuilder<InteractiveItem>& type) {
    type.Field("itemType", &InteractiveItem::itemType);
    type.Field("examineType", &InteractiveItem::examineType);
    type.Field("examineRotate", &InteractiveItem::examineRotate);
    type.Field("messageType", &InteractiveItem::messageType);
    type.Field("disableType", &InteractiveItem::disableType);
    type.Field("messageTips", &InteractiveItem::messageTips);
    type.Field("titleOrMsg", &InteractiveItem::titleOrMsg);
    type.Field("examineTitle", &InteractiveItem::examineTitle);
    type.Field("paperText", &InteractiveItem::paperText);
    type.Field("paperFontSize", &InteractiveItem::paperFontSize);
    type.Field("inventoryID", &InteractiveItem::inventoryID);
    type.Field("switcherID", &InteractiveItem::switcherID);
    type.Field("invExpandAmount", &InteractiveItem::invExpandAmount);
    type.Field("itemAmount", &InteractiveItem::itemAmount);
    type.Field("examineDistance", &InteractiveItem::examineDistance);
    type.Field("messageTime", &InteractiveItem::messageTime);
    type.Field("useItemTitle", &InteractiveItem::useItemTitle);
    type.Field("useDefaultHint", &InteractiveItem::useDefaultHint);
    type.Field("autoShortcut", &InteractiveItem::autoShortcut);
    type.Field("autoSwitch", &InteractiveItem::autoSwitch);
    type.Field("interactShowTitle", &InteractiveItem::interactShowTitle);
    type.Field("allowExamineTake", &InteractiveItem::allowExamineTake);
    type.Field("floatingIcon", &InteractiveItem::floatingIcon);
    type.Field("faceCamera", &InteractiveItem::faceCamera);
    type.Field("faceRotation", &InteractiveItem::faceRotation);
    type.Field("mouseClickPickup", &InteractiveItem::mouseClickPickup);
    type.Field("enableCursor", &InteractiveItem::enableCursor);
    type.Field("pickupSound", &InteractiveItem::pickupSound);
    type.Field("pickupVolume", &InteractiveItem::pickupVolume);
    type.Field("examineSound", &InteractiveItem::examineSound);
    type.Field("examineVolume", &InteractiveItem::examineVolume);
    type.Field("itemCustomData", &InteractiveItem::itemCustomData);
    type.Field("collidersDisable", &InteractiveItem::collidersDisable);
    type.Field("collidersEnable", &InteractiveItem::collidersEnable);
    type.Field("allowedInteracts", &InteractiveItem::allowedInteracts);
    // These strings are the names the methods go by outside the class, "UseObject" being the
    // message for a use, so they must stay equal to what senders use.
    type.Method("UseObject", &InteractiveItem::UseObject);
    type.Method("EnableObject", &InteractiveItem::EnableObject);
    type.Method("DisableObject", &InteractiveItem::DisableObject);
}

}  // namespace Vorlun::Systems
