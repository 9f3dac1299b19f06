// World containers and the player's fixed storage, as the inventory screen shows them.
#include "Core/Base/UI/Inventory/Inventory.h"

namespace Vorlun::Systems {

void Inventory::ShowInventoryContainer(ItemsContainer* /*container*/,
                                       const std::vector<ContainerItemData>& /*containerItems*/,
                                       const std::string& /*name*/) {}
void Inventory::ShowFixedInventoryContainer(const std::string& /*name*/) {}
void Inventory::TakeBackToInventory(UI::ContainerItem* /*coitem*/) {}
void Inventory::StoreSelectedItem() {}
void Inventory::StoreFixedContainerItem(std::shared_ptr<Item> /*item*/, int /*amount*/,
                                        std::shared_ptr<UI::ItemData> /*custom*/) {}
UI::ContainerItem* Inventory::GetContainerItem(int /*id*/) const { return nullptr; }
nlohmann::ordered_json Inventory::GetFixedContainerData() const { return nlohmann::ordered_json::object(); }
void Inventory::DeselectContainerItem() {}
UI::ContainerItem* Inventory::MakeContainerRow(const ContainerItemData& /*entry*/) { return nullptr; }

}  // namespace Vorlun::Systems
