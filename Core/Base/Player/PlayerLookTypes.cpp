/*
 * Adds the look stick, flashlight, sway, breathing, shake and scare components to the engine's
 * type registry. The names carry no namespace, although the types come from both Root::Input and
 * Vorlun::Player, so a new entry needs a name that is unique across both.
 */
#include "Core/Base/Player/PlayerLookTypes.h"

#include "Core/Base/ArmsItems/Item/FlashlightItem.h"
#include "Core/Base/Player/Camera/BreathAnim.h"
#include "Core/Base/Player/Camera/CameraShake/CameraShaker.h"
#include "Core/Base/Player/Camera/DelayEffect.h"
#include "Core/Base/Player/Camera/JumpscareEffects.h"
#include "Root/Input/Scripts/LookJoystickController.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterPlayerLookTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Root::Input::LookJoystickController>("LookJoystickController");
    registry.Add<Vorlun::Player::FlashlightItem>("FlashlightItem");
    registry.Add<Vorlun::Player::DelayEffect>("DelayEffect");
    registry.Add<Vorlun::Player::BreathAnim>("BreathAnim");
    registry.Add<Vorlun::Player::CameraShaker>("CameraShaker");
    registry.Add<Vorlun::Player::JumpscareEffects>("JumpscareEffects");
}
