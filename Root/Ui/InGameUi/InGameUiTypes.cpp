/*
 * Adds the bar and slot components to the type registry, together with the nested ItemImage
 * record, whose dotted name carries its owner's name as a prefix.
 */
#include "Root/Ui/InGameUi/InGameUiTypes.h"

#include "Root/Ui/InGameUi/ItemSlotUIController.h"
#include "Root/Ui/InGameUi/ItemSwitcherController.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterInGameUiTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Root::Ui::InGameUi::ItemSlotUIController>("ItemSlotUIController");
    registry.Add<Root::Ui::InGameUi::ItemSwitcherController::ItemImage>("ItemSwitcherController.ItemImage");
    registry.Add<Root::Ui::InGameUi::ItemSwitcherController>("ItemSwitcherController");
}
