#include "Core/Base/ArmsItems/Item/LightItemTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterLightItemTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    (void)registry;
}
