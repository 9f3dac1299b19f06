#include "Core/Base/ArmsItems/Weapon/WeaponTypes.h"

#include "Core/Base/ArmsItems/Weapon/MeleeController.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterWeaponTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Vorlun::Player::MeleeController::DamageRange>("MeleeController.DamageRange");
    registry.Add<Vorlun::Player::MeleeController>("MeleeController");
}
