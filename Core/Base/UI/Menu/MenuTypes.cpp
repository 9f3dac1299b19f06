#include "Core/Base/UI/Menu/MenuTypes.h"

#include "Core/Base/UI/Menu/UITabButton.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterMenuTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<UITabButton>("UITabButton");
}
