#include "Core/Scriptables/SurfaceDetailsScriptable.h"

#include "Core/Helpers/Utilities.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/Terrain.h"
#include "Engine/Rendering/MeshRenderer.h"

#include <algorithm>

namespace Vorlun::Systems {

// Placeholder look-ups (first match); the surface work completes them.

const SurfaceDetails* SurfaceDetailsScriptable::GetSurfaceDetails(std::string_view tag) const {
    for (const SurfaceDetails& s : surfaceDetails)
        if (!s.SurfaceProperties.SurfaceTag.empty() && s.SurfaceProperties.SurfaceTag == tag) return &s;
    return nullptr;
}

const SurfaceDetails* SurfaceDetailsScriptable::GetSurfaceDetails(const engine::Texture* texture) const {
    if (!texture) return nullptr;
    for (const SurfaceDetails& s : surfaceDetails)
        for (const auto& t : s.SurfaceProperties.SurfaceTextures)
            if (t.get() == texture) return &s;
    return nullptr;
}

const SurfaceDetails* SurfaceDetailsScriptable::GetSurfaceDetails(
    const std::vector<std::shared_ptr<engine::Texture>>& textures) const {
    for (const auto& t : textures)
        if (const SurfaceDetails* s = GetSurfaceDetails(t.get())) return s;
    return nullptr;
}

const SurfaceDetails* SurfaceDetailsScriptable::GetSurfaceDetails(const engine::GameObject& object,
                                                                  SurfaceID surfaceID) const {
    if (surfaceID == SurfaceID::Tag) return GetSurfaceDetails(object.tag());
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) {
        std::vector<std::shared_ptr<engine::Texture>> textures;
        for (const auto& m : renderer->sharedMaterials())
            if (m) textures.push_back(m->mainTexture());
        return GetSurfaceDetails(textures);
    }
    return surfaceID == SurfaceID::TexOrTag ? GetSurfaceDetails(object.tag()) : nullptr;
}

const SurfaceDetails* SurfaceDetailsScriptable::GetTerrainSurfaceDetails(const engine::Terrain& terrain,
                                                                         engine::Vector3 worldPosition) const {
    auto texture = Kestrane::Utility::Utilities::TerrainPosToTex(&terrain, worldPosition);
    return GetSurfaceDetails(texture.get());
}

std::vector<std::shared_ptr<engine::AudioClip>> SurfaceDetailsScriptable::GetSurfaceFootsteps(
    const engine::Terrain& terrain, const engine::Transform& player) const {
    const SurfaceDetails* s = GetTerrainSurfaceDetails(terrain, player.position());
    if (!s || !s->HasFootsteps() || !s->SurfaceProperties.AllowFootsteps) return {};
    return s->FootstepProperties.SurfaceFootsteps;
}

std::vector<std::shared_ptr<engine::AudioClip>> SurfaceDetailsScriptable::GetSurfaceFootsteps(
    const engine::GameObject& object, const engine::Transform& player, SurfaceID surfaceID) const {
    (void)player;
    const SurfaceDetails* s = GetSurfaceDetails(object, surfaceID);
    if (!s || !s->HasFootsteps() || !s->SurfaceProperties.AllowFootsteps) return {};
    return s->FootstepProperties.SurfaceFootsteps;
}

void SurfaceDetailsScriptable::Reflect(engine::TypeBuilder<SurfaceDetailsScriptable>& type) {
    type.Field("surfaceDetails", &SurfaceDetailsScriptable::surfaceDetails);
}

}  // namespace Vorlun::Systems
