/*
 * Registers the impact sound component and the two structs its fields hold, with the structs ahead
 * of the component that contains them.
 */
#include "Core/Base/Misc/MiscTypes.h"

#include "Core/Base/Misc/ImpactEffect.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterMiscTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Vorlun::Systems::ImpactEffect::DefaultImpact>("ImpactEffect.DefaultImpact");
    registry.Add<Vorlun::Systems::ImpactEffect::ImpactSound>("ImpactEffect.ImpactSound");
    registry.Add<Vorlun::Systems::ImpactEffect>("ImpactEffect");
}
