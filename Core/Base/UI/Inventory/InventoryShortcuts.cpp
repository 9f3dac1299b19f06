// Shortcut bindings of inventory slots to actions of the "Default" map.
#include "Core/Base/UI/Inventory/Inventory.h"

namespace Vorlun::Systems {

void Inventory::BindShortcutItem() {}
void Inventory::ShortcutBind(int /*itemID*/, int /*slotID*/, const std::string& /*control*/) {}
void Inventory::UpdateShortcut(const std::string& /*control*/, int /*newSlotID*/) {}
std::string Inventory::AutoBindShortcut(int /*slotID*/, int /*itemID*/) { return {}; }
void Inventory::UpdateShortcuts() {}
std::string Inventory::IsSpecificActionPressed(const std::vector<std::string>& /*specificActions*/) { return {}; }

}  // namespace Vorlun::Systems
