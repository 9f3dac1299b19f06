/*
 * Adds the damage base and the player's health, blood overlay and heal pickup components to the
 * engine's type registry under fixed names. DamageBehaviour must stay ahead of HealthManager,
 * which names it as its base.
 */
#include "Core/Base/Player/PlayerHealthTypes.h"

#include "Core/Base/Player/Camera/CameraBloodEffect.h"
#include "Core/Base/Player/DamageBehaviour.h"
#include "Core/Base/Player/Heal.h"
#include "Core/Base/Player/HealthManager.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterPlayerHealthTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    // The base first: its "ApplyDamage" serves every derived type.
    registry.Add<Vorlun::Systems::DamageBehaviour>("DamageBehaviour");
    registry.Add<Vorlun::Player::HealthManager>("HealthManager");
    registry.Add<Vorlun::Player::CameraBloodEffect>("CameraBloodEffect");
    registry.Add<Vorlun::Player::Heal>("Heal");
}
