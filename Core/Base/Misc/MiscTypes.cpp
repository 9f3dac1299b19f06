#include "Core/Base/Misc/MiscTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterMiscTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    (void)registry;
}
