#include "Core/Base/DynamicObjects/DynamicObjectTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterDynamicObjectTypes() {
    [[maybe_unused]] engine::TypeRegistry& registry = engine::TypeRegistry::Get();
}
