/*
 * Adds the kickback pivot, footsteps and ladder components to the shared type registry, each under
 * a string equal to its class name without the namespace.
 */
#include "Core/Base/Player/Controller/ControllerTypes.h"

#include "Core/Base/Player/Camera/StabilizeKickback.h"
#include "Core/Base/Player/Controller/FootstepsController.h"
#include "Core/Base/Player/Ladder/Ladder.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterControllerTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Vorlun::Player::StabilizeKickback>("StabilizeKickback");
    registry.Add<Vorlun::Player::FootstepsController>("FootstepsController");
    registry.Add<Vorlun::Systems::Ladder>("Ladder");
}
