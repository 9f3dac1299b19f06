#include "Root/Hints/HintsTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterHintsTypes() {
    [[maybe_unused]] engine::TypeRegistry& registry = engine::TypeRegistry::Get();
}
