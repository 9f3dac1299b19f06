#include "Core/Base/Interact/InteractiveItem.h"

#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/ItemData.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/MeshRenderer.h"

namespace Vorlun::Systems {

void InteractiveItem::EnableObject() {
    engine::GameObject& object = gameObject();
    if (auto* body = object.GetComponent<engine::Rigidbody>()) {
        body->collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
        body->useGravity = true;
        body->isKinematic = false;
    }
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(true);
    if (auto* collider = object.GetComponent<engine::Collider>()) collider->SetEnabled(true);
    if (itemType == ItemType::InventoryItem)
        for (engine::GameObject* child : object.children()) child->SetActive(true);
}

// Placeholder bodies until world items land.
void InteractiveItem::UseObject() {}

void InteractiveItem::DisableObject() {
    engine::GameObject& object = gameObject();
    if (auto* body = object.GetComponent<engine::Rigidbody>()) {
        body->collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
        body->useGravity = false;
        body->isKinematic = true;
    }
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
    if (auto* collider = object.GetComponent<engine::Collider>()) collider->SetEnabled(false);
    for (engine::GameObject* child : object.children()) child->SetActive(false);
}

void InteractiveItem::SetItemCustomData(const std::vector<ItemDataPair>& /*pairs*/) {}

std::optional<nlohmann::ordered_json> InteractiveItem::OnSave() { return std::nullopt; }

void InteractiveItem::OnLoad(const nlohmann::ordered_json& /*token*/) {}

void InteractiveItem::OnInventoryItemUpdate() {
    if (!Inventory::HasReference()) return;
    std::shared_ptr<Item> item = Inventory::Reference->GetItem(inventoryID);
    if (!item) return;
    titleOrMsg = item->Title;
    if (useItemTitle) examineTitle = item->Title;
}

void InteractiveItem::Reflect(engine::TypeBuilder<InteractiveItem>& type) {
    type.Field("itemType", &InteractiveItem::itemType);
    type.Field("examineType", &InteractiveItem::examineType);
    type.Field("disableType", &InteractiveItem::disableType);
    type.Field("titleOrMsg", &InteractiveItem::titleOrMsg);
    type.Field("examineTitle", &InteractiveItem::examineTitle);
    type.Field("inventoryID", &InteractiveItem::inventoryID);
    type.Field("itemAmount", &InteractiveItem::itemAmount);
    type.Field("useItemTitle", &InteractiveItem::useItemTitle);
    type.Field("floatingIcon", &InteractiveItem::floatingIcon);
}

}  // namespace Vorlun::Systems
