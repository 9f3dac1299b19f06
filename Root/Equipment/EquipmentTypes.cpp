/*
 * Hands the three store component types to the engine's type registry, each under its plain class
 * name, so the registry knows them by that string and not by the namespaced C++ name.
 */
#include "Root/Equipment/EquipmentTypes.h"

#include "Root/Equipment/Scripts/EquipmentComputerController.h"
#include "Root/Equipment/Scripts/EquipmentItemUIController.h"
#include "Root/Equipment/Scripts/EquipmentUIController.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterEquipmentTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Root::Equipment::Scripts::EquipmentItemUIController>("EquipmentItemUIController");
    registry.Add<Root::Equipment::Scripts::EquipmentUIController>("EquipmentUIController");
    registry.Add<Root::Equipment::Scripts::EquipmentComputerController>("EquipmentComputerController");
}
