#include "Core/Base/UI/Menu/OptionsTypes.h"

#include "Core/Base/UI/Menu/TabViewData.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterOptionsTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<TabViewData>("TabViewData");
}
