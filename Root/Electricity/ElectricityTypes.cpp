/*
 * Adds three component types to the engine's type registry, each under its class name without the
 * namespace.
 */
#include "Root/Electricity/ElectricityTypes.h"

#include "Core/Base/DynamicObjects/DynamicObject.h"
#include "Root/Electricity/Scripts/ChargerContoller.h"
#include "Root/Electricity/Scripts/ElectricityController.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterElectricityTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Vorlun::Systems::DynamicObject>("DynamicObject");
    registry.Add<Root::Electricity::Scripts::ElectricityController>("ElectricityController");
    // The registered text repeats the class's own spelling; the two should be changed together.
    registry.Add<Root::Electricity::Scripts::ChargerContoller>("ChargerContoller");
}
