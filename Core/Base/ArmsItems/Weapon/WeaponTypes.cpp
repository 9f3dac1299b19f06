#include "Core/Base/ArmsItems/Weapon/WeaponTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterWeaponTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    (void)registry;
}
