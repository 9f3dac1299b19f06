#include "Core/Base/UI/Inventory/InventoryContainer.h"

#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/Audio/AudioClip.h"

namespace Vorlun::Systems {

Inventory* InventoryContainer::inventory() const { return Inventory::HasReference() ? Inventory::Instance() : nullptr; }

void InventoryContainer::Store(std::shared_ptr<Item> /*item*/, int /*amount*/, std::shared_ptr<UI::ItemData> /*customData*/) {}
void InventoryContainer::Take(UI::ContainerItem* /*item*/, bool /*allAmount*/) {}
void InventoryContainer::IncreaseItemAmount(const Item& /*item*/, int /*amount*/) {}
void InventoryContainer::RemoveItem(UI::ContainerItem* /*item*/, bool /*allAmount*/) {}
bool InventoryContainer::ContainsID(int /*id*/) const { return false; }
int InventoryContainer::ContainerCount() const { return static_cast<int>(containerItems.size()); }
UI::ContainerItem* InventoryContainer::GetSelectedItem() const { return nullptr; }
ContainerInfo InventoryContainer::GetContainerInfo() const { return ContainerInfo(containerName, containerSpace, canStore); }
std::optional<nlohmann::ordered_json> InventoryContainer::OnSave() { return std::nullopt; }
void InventoryContainer::OnLoad(const nlohmann::ordered_json& /*token*/) {}
void InventoryContainer::UseObject() {}
void InventoryContainer::OnStart() {}

void InventoryContainer::StartingItem::Reflect(engine::TypeBuilder<StartingItem>& type) {
    type.Field("item", &StartingItem::item);
    type.Field("amount", &StartingItem::amount);
}

void InventoryContainer::Reflect(engine::TypeBuilder<InventoryContainer>& type) {
    type.Field("startingItems", &InventoryContainer::startingItems);
    type.Field("randomItems", &InventoryContainer::randomItems);
    type.Field("randomCount", &InventoryContainer::randomCount);
    type.Field("containerName", &InventoryContainer::containerName);
    type.Field("containerSpace", &InventoryContainer::containerSpace);
    type.Field("canStore", &InventoryContainer::canStore);
    type.Field("OpenSound", &InventoryContainer::OpenSound);
    type.Field("Volume", &InventoryContainer::Volume).Range(0, 1);
    type.Method("UseObject", &InventoryContainer::UseObject);
}

}  // namespace Vorlun::Systems
