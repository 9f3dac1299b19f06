/*
 * Supplies random marks and impact sounds for bullet and melee hits on a surface, and registers
 * the surface's data fields with the type registry. The four pickers hand their lists to the
 * shared random helper, so they advance the global generator.
 */
#include "Core/Scriptables/SurfaceDetails.h"

#include "Core/Helpers/Utilities.h"

namespace Vorlun::Systems {

using Kestrane::Utility::Utilities;

// An empty list gives the element type's default value, so callers must be ready for an empty
// result. Mark and sound are drawn independently: equal positions in the two lists do not pair
// them.
std::string SurfaceDetails::Bulletmark() const { return Utilities::Random(ImpactProperties.SurfaceBulletmarks); }
std::shared_ptr<engine::AudioClip> SurfaceDetails::BulletImpact() const {
    return Utilities::Random(ImpactProperties.BulletmarkImpacts);
}
std::string SurfaceDetails::Meleemark() const { return Utilities::Random(ImpactProperties.SurfaceMeleemarks); }
std::shared_ptr<engine::AudioClip> SurfaceDetails::MeleeImpact() const {
    return Utilities::Random(ImpactProperties.MeleemarkImpacts);
}

// Each string is tied to its member only by this call, so a renamed member needs its text checked
// by hand.
void SurfaceDetails::Surface::Reflect(engine::TypeBuilder<Surface>& type) {
    type.Field("SurfaceTextures", &Surface::SurfaceTextures);
    type.Field("SurfaceTag", &Surface::SurfaceTag);
    type.Field("AllowFootsteps", &Surface::AllowFootsteps);
    type.Field("AllowImpactMark", &Surface::AllowImpactMark);
}

void SurfaceDetails::Footsteps::Reflect(engine::TypeBuilder<Footsteps>& type) {
    type.Field("SurfaceFootsteps", &Footsteps::SurfaceFootsteps);
}

void SurfaceDetails::ImpactMark::Reflect(engine::TypeBuilder<ImpactMark>& type) {
    type.Field("SurfaceBulletmarks", &ImpactMark::SurfaceBulletmarks);
    type.Field("BulletmarkImpacts", &ImpactMark::BulletmarkImpacts);
    type.Field("SurfaceMeleemarks", &ImpactMark::SurfaceMeleemarks);
    type.Field("MeleemarkImpacts", &ImpactMark::MeleemarkImpacts);
    type.Field("ImpactVolume", &ImpactMark::ImpactVolume);
}

// The three property groups are registered here as whole fields; their inner fields come from
// their own Reflect functions above.
void SurfaceDetails::Reflect(engine::TypeBuilder<SurfaceDetails>& type) {
    type.Field("SurfaceName", &SurfaceDetails::SurfaceName);
    type.Field("SurfaceProperties", &SurfaceDetails::SurfaceProperties);
    type.Field("FootstepProperties", &SurfaceDetails::FootstepProperties);
    type.Field("ImpactProperties", &SurfaceDetails::ImpactProperties);
}

}  // namespace Vorlun::Systems
