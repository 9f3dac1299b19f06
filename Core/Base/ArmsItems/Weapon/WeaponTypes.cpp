/*
 * Makes the held weapons' types known to the engine's type registry: the gun controller, the
 * bullet, the melee controller and the structs nested in the two controllers. One call to
 * RegisterWeaponTypes adds them to the single registry object, and nested structs go in ahead of
 * the class that encloses them.
 */
#include "Core/Base/ArmsItems/Weapon/WeaponTypes.h"

#include "Core/Base/ArmsItems/Weapon/Bullet.h"
#include "Core/Base/ArmsItems/Weapon/MeleeController.h"
#include "Core/Base/ArmsItems/Weapon/WeaponController.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterWeaponTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    using Vorlun::Player::WeaponController;
    // A settings struct added to WeaponController gets its own line in this group, above the
    // controller, with the outer class as prefix in its name string.
    registry.Add<WeaponController::InventorySettings>("WeaponController.InventorySettings");
    registry.Add<WeaponController::WeaponSettings>("WeaponController.WeaponSettings");
    registry.Add<WeaponController::AimingSettings>("WeaponController.AimingSettings");
    registry.Add<WeaponController::BulletSettings>("WeaponController.BulletSettings");
    registry.Add<WeaponController::KickbackSettings>("WeaponController.KickbackSettings");
    registry.Add<WeaponController::MuzzleFlashSettings>("WeaponController.MuzzleFlashSettings");
    registry.Add<WeaponController::AudioSettings>("WeaponController.AudioSettings");
    registry.Add<WeaponController::AnimationSettings>("WeaponController.AnimationSettings");
    registry.Add<WeaponController::NPCReactionSettings>("WeaponController.NPCReactionSettings");
    registry.Add<WeaponController::BulletModelSettings>("WeaponController.BulletModelSettings");
    registry.Add<WeaponController::ShellEfectSettings>("WeaponController.ShellEfectSettings");
    registry.Add<WeaponController>("WeaponController");
    registry.Add<Vorlun::Player::Bullet>("Bullet");
    registry.Add<Vorlun::Player::MeleeController::DamageRange>("MeleeController.DamageRange");
    registry.Add<Vorlun::Player::MeleeController>("MeleeController");
}
