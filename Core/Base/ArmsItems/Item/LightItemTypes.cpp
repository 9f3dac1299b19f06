#include "Core/Base/ArmsItems/Item/LightItemTypes.h"

#include "Core/Base/ArmsItems/Item/FlashlightItem_Old.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterLightItemTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Vorlun::Player::FlashlightItem_Old>("FlashlightItem_Old");
}
