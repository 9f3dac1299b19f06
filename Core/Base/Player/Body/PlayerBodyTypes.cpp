/*
 * Adds the body animator and the two record types it holds to the engine's type registry, each
 * under a string name equal to its class name.
 */
#include "Core/Base/Player/Body/PlayerBodyTypes.h"

#include "Core/Base/Player/Body/BodyAnimator.h"
#include "Core/Base/Player/Body/RagdollPart.h"
#include "Core/Base/Player/Body/SpineBone.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterPlayerBodyTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    // Records before the type that holds them.
    registry.Add<Vorlun::Player::SpineBone>("SpineBone");
    registry.Add<Vorlun::Player::RagdollPart>("RagdollPart");
    registry.Add<Vorlun::Player::BodyAnimator>("BodyAnimator");
}
