/*
 * Registers the surface database and its nested data types with the engine's type registry.
 */
#include "Core/Scriptables/SurfaceTypes.h"

#include "Core/Scriptables/SurfaceDetailsScriptable.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterSurfaceTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    // The names are spelled out rather than taken from the C++ types, so renaming a class leaves
    // its registered name unchanged.
    registry.Add<Vorlun::Systems::SurfaceDetails::Surface>("SurfaceDetails.Surface");
    registry.Add<Vorlun::Systems::SurfaceDetails::Footsteps>("SurfaceDetails.Footsteps");
    registry.Add<Vorlun::Systems::SurfaceDetails::ImpactMark>("SurfaceDetails.ImpactMark");
    registry.Add<Vorlun::Systems::SurfaceDetails>("SurfaceDetails");
    registry.Add<Vorlun::Systems::SurfaceDetailsScriptable>("SurfaceDetailsScriptable");
}
