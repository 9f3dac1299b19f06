#pragma once

#include "Core/Scriptables/SurfaceDetails.h"
#include "Core/Scriptables/SurfaceID.h"

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Terrain;
class Transform;
}  // namespace engine

namespace Vorlun::Systems {

// The surface database: the kinds of ground and wall, read-only at run time. Every answer is an
// entry or none (null). A query that two entries answer is a data error: it is logged with both
// names and the first entry answers, so a step or hit is never lost to it. Empty texture slots
// and textures that are not 2D identify nothing.
class SurfaceDetailsScriptable : public engine::Asset {
public:
    std::vector<SurfaceDetails> surfaceDetails;

    const SurfaceDetails* GetSurfaceDetails(std::string_view tag) const;
    const SurfaceDetails* GetSurfaceDetails(const engine::Texture* texture) const;
    const SurfaceDetails* GetSurfaceDetails(const std::vector<std::shared_ptr<engine::Texture>>& textures) const;
    const SurfaceDetails* GetSurfaceDetails(const engine::GameObject& object, SurfaceID surfaceID) const;
    const SurfaceDetails* GetTerrainSurfaceDetails(const engine::Terrain& terrain, engine::Vector3 worldPosition) const;

    // The footstep clips of a terrain at the player's position, or of a scene object; empty when
    // there are none or footsteps are not allowed there.
    std::vector<std::shared_ptr<engine::AudioClip>> GetSurfaceFootsteps(const engine::Terrain& terrain,
                                                                         const engine::Transform& player) const;
    std::vector<std::shared_ptr<engine::AudioClip>> GetSurfaceFootsteps(const engine::GameObject& object,
                                                                         const engine::Transform& player,
                                                                         SurfaceID surfaceID) const;

    static void Reflect(engine::TypeBuilder<SurfaceDetailsScriptable>& type);
};

}  // namespace Vorlun::Systems
