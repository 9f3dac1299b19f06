/*
 * Answers which surface entry a tag, a texture, a scene object or a terrain position belongs to,
 * and which footstep clips go with it. Objects and terrains are first reduced to a tag or to
 * textures, and those queries then scan surfaceDetails in order. The footstep calls run the same
 * look-ups and filter the result through StepsOf. Nothing is cached, so a query walks the list
 * again, and the entries returned are pointers into that list.
 */
#include "Core/Scriptables/SurfaceDetailsScriptable.h"

#include "Core/Helpers/Utilities.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/Terrain.h"
#include "Engine/Rendering/MeshRenderer.h"

#include <algorithm>
#include <string>

namespace Vorlun::Systems {

namespace {
// Source label for the log lines; it has nothing to do with a surface's own tag.
constexpr const char* Tag = "SurfaceDetailsScriptable";

// One line per look-up: the caller's step or hit goes on with the answer given.
void ReportOnce(const std::string& text) { engine::LogError(Tag, text); }

// A second entry answering the same query is a data error: the first one is kept.
void ReportSecondMatch(const SurfaceDetails& first, const SurfaceDetails& second, std::string_view query) {
    ReportOnce("More than one surface matches " + std::string(query) + ": '" + first.SurfaceName + "' and '" +
               second.SurfaceName + "'; '" + first.SurfaceName + "' is used.");
}

bool HasTexture(const SurfaceDetails& entry, const engine::Texture* texture) {
    // Empty slots are holes in the data, not a texture: they never match.
    if (!texture) return false;
    // Textures are compared by address, so two texture objects holding the same picture do not
    // match each other.
    const auto& list = entry.SurfaceProperties.SurfaceTextures;
    return std::any_of(list.begin(), list.end(), [texture](const auto& t) { return t.get() == texture; });
}

// Only 2D images identify a surface; anything else is reported and answers none.
bool AllAre2D(const std::vector<std::shared_ptr<engine::Texture>>& textures) {
    // Empty slots pass here, since HasTexture refuses them later; the first texture that is not 2D
    // rejects the whole list.
    for (const auto& t : textures)
        if (t && !t->Is2D()) {
            ReportOnce("The texture '" + t->name() + "' is not a 2D texture and cannot identify a surface.");
            return false;
        }
    return true;
}
}  // namespace

const SurfaceDetails* SurfaceDetailsScriptable::GetSurfaceDetails(std::string_view tag) const {
    const SurfaceDetails* found = nullptr;
    for (const SurfaceDetails& s : surfaceDetails) {
        const std::string& own = s.SurfaceProperties.SurfaceTag;
        // An entry without a tag is skipped even when the query is empty too, so an untagged
        // object does not land on an untagged entry.
        if (own.empty() || own != tag) continue;
        if (!found) found = &s;
        else {
            // The scan runs on past the first match only to find a second and stops there, so
            // three matching entries still give one report.
            ReportSecondMatch(*found, s, "the tag '" + std::string(tag) + "'");
            break;
        }
    }
    // Points into surfaceDetails, so it goes stale if that vector is resized or reassigned.
    return found;
}

const SurfaceDetails* SurfaceDetailsScriptable::GetSurfaceDetails(const engine::Texture* texture) const {
    if (!texture) return nullptr;
    if (!texture->Is2D()) {
        ReportOnce("The texture '" + texture->name() + "' is not a 2D texture and cannot identify a surface.");
        return nullptr;
    }
    const SurfaceDetails* found = nullptr;
    for (const SurfaceDetails& s : surfaceDetails) {
        if (!HasTexture(s, texture)) continue;
        if (!found) found = &s;
        else {
            ReportSecondMatch(*found, s, "the texture '" + texture->name() + "'");
            break;
        }
    }
    return found;
}

const SurfaceDetails* SurfaceDetailsScriptable::GetSurfaceDetails(
    const std::vector<std::shared_ptr<engine::Texture>>& textures) const {
    if (textures.empty() || !AllAre2D(textures)) return nullptr;
    const SurfaceDetails* found = nullptr;
    for (const SurfaceDetails& s : surfaceDetails) {
        // One shared texture is enough, and an entry sharing several still counts once: with
        // textures A and B, an entry listing both is one match, while two entries listing one each
        // are reported.
        const bool matches =
            std::any_of(textures.begin(), textures.end(), [&s](const auto& t) { return HasTexture(s, t.get()); });
        if (!matches) continue;
        if (!found) found = &s;
        else {
            ReportSecondMatch(*found, s, "one object's textures");
            break;
        }
    }
    return found;
}

const SurfaceDetails* SurfaceDetailsScriptable::GetSurfaceDetails(const engine::GameObject& object,
                                                                  SurfaceID surfaceID) const {
    switch (surfaceID) {
        case SurfaceID::Tag:
            return GetSurfaceDetails(object.tag());
        case SurfaceID::Texture:
        case SurfaceID::TexOrTag: {
            const auto* renderer = object.GetComponent<engine::MeshRenderer>();
            // Without a renderer only TexOrTag falls back to the tag; Texture gives none.
            if (!renderer) return surfaceID == SurfaceID::TexOrTag ? GetSurfaceDetails(object.tag()) : nullptr;
            // An object with a renderer is known by its textures alone, even when none is listed.
            std::vector<std::shared_ptr<engine::Texture>> textures;
            for (const auto& m : renderer->sharedMaterials())
                if (m) textures.push_back(m->mainTexture());
            return GetSurfaceDetails(textures);
        }
    }
    // Reached only for a value outside the enum, which data stored as an int can hold.
    return nullptr;
}

const SurfaceDetails* SurfaceDetailsScriptable::GetTerrainSurfaceDetails(const engine::Terrain& terrain,
                                                                         engine::Vector3 worldPosition) const {
    if (terrain.layers.empty()) {
        ReportOnce("The terrain must have at least one terrain layer assigned to it.");
        return nullptr;
    }
    auto texture = Kestrane::Utility::Utilities::TerrainPosToTex(&terrain, worldPosition);
    // A null texture passes through and gives no surface.
    return GetSurfaceDetails(texture.get());
}

namespace {
std::vector<std::shared_ptr<engine::AudioClip>> StepsOf(const SurfaceDetails* s) {
    // The null test must come first. The result is a new vector that shares the entry's clips.
    if (!s || !s->HasFootsteps() || !s->SurfaceProperties.AllowFootsteps) return {};
    return s->FootstepProperties.SurfaceFootsteps;
}
}  // namespace

std::vector<std::shared_ptr<engine::AudioClip>> SurfaceDetailsScriptable::GetSurfaceFootsteps(
    const engine::Terrain& terrain, const engine::Transform& player) const {
    // With no entries there can be no answer, so the terrain is not sampled and its missing layers
    // are not logged.
    if (surfaceDetails.empty()) return {};
    return StepsOf(GetTerrainSurfaceDetails(terrain, player.position()));
}

std::vector<std::shared_ptr<engine::AudioClip>> SurfaceDetailsScriptable::GetSurfaceFootsteps(
    const engine::GameObject& object, const engine::Transform& player, SurfaceID surfaceID) const {
    (void)player;  // only a terrain needs the position
    if (surfaceDetails.empty()) return {};
    return StepsOf(GetSurfaceDetails(object, surfaceID));
}

void SurfaceDetailsScriptable::Reflect(engine::TypeBuilder<SurfaceDetailsScriptable>& type) {
    type.Field("surfaceDetails", &SurfaceDetailsScriptable::surfaceDetails);
}

}  // namespace Vorlun::Systems
