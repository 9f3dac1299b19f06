// Item use, combine, drop, examine and item selection for world devices.
#include "Core/Base/UI/Inventory/Inventory.h"

namespace Vorlun::Systems {

void Inventory::UseSelectedItem() { UseItem(-1); }
void Inventory::UseItem(int /*slotItem*/) {}
void Inventory::CombineItem() {}
void Inventory::CombineWith(std::shared_ptr<Item> /*SecondItem*/, int /*slotID*/) {}
bool Inventory::HasCombinePartner(const Item& /*item*/) const { return false; }
void Inventory::DropItemGround() {}
void Inventory::ExamineItem() {}
void Inventory::OnInventorySelect(const std::vector<int>& /*selectableItems*/, const std::vector<std::string>& /*tags*/,
                                  engine::Component* /*script*/, const std::string& /*selectText*/,
                                  const std::string& /*nullText*/) {}
void Inventory::OnInventorySelect(engine::Component* /*script*/, const std::string& /*selectText*/,
                                  const std::string& /*nullText*/) {}
void Inventory::TriggerItemAction(int /*itemSlot*/, int /*switcherID*/) {}
bool Inventory::IsCombineSlot(int /*slotID*/) const { return false; }
bool Inventory::CanAnyCombine(const Item& /*item*/) const { return false; }
void Inventory::WaitForRemoveAddItem(int /*oldItemSlot*/, int /*newItem*/) {}

}  // namespace Vorlun::Systems
