#include "Root/Equipment/EquipmentTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterEquipmentTypes() {
    [[maybe_unused]] engine::TypeRegistry& registry = engine::TypeRegistry::Get();
}
