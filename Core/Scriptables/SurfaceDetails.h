#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorlun::Systems {

// One kind of ground or wall: how it is recognised, and what it sounds and looks like when walked
// on or struck.
class SurfaceDetails {
public:
    struct Surface {
        std::vector<std::shared_ptr<engine::Texture>> SurfaceTextures;
        std::string SurfaceTag;
        bool AllowFootsteps = true;
        bool AllowImpactMark = true;
        static void Reflect(engine::TypeBuilder<Surface>& type);
    };
    struct Footsteps {
        std::vector<std::shared_ptr<engine::AudioClip>> SurfaceFootsteps;
        static void Reflect(engine::TypeBuilder<Footsteps>& type);
    };
    // Marks are template paths (instantiated where a hit lands).
    struct ImpactMark {
        std::vector<std::string> SurfaceBulletmarks;
        std::vector<std::shared_ptr<engine::AudioClip>> BulletmarkImpacts;
        std::vector<std::string> SurfaceMeleemarks;
        std::vector<std::shared_ptr<engine::AudioClip>> MeleemarkImpacts;
        float ImpactVolume = 1;
        static void Reflect(engine::TypeBuilder<ImpactMark>& type);
    };

    std::string SurfaceName;
    Surface SurfaceProperties;
    Footsteps FootstepProperties;
    ImpactMark ImpactProperties;

    bool HasFootsteps() const { return !FootstepProperties.SurfaceFootsteps.empty(); }
    bool HasBulletmarks() const { return !ImpactProperties.SurfaceBulletmarks.empty(); }
    bool HasBulletImpacts() const { return !ImpactProperties.BulletmarkImpacts.empty(); }
    bool HasMeleemarks() const { return !ImpactProperties.SurfaceMeleemarks.empty(); }
    bool HasMeleeImpacts() const { return !ImpactProperties.MeleemarkImpacts.empty(); }

    // One element picked at random; test the matching Has first.
    std::string Bulletmark() const;
    std::shared_ptr<engine::AudioClip> BulletImpact() const;
    std::string Meleemark() const;
    std::shared_ptr<engine::AudioClip> MeleeImpact() const;

    static void Reflect(engine::TypeBuilder<SurfaceDetails>& type);
};

}  // namespace Vorlun::Systems
