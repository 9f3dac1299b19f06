/*
 * Builds each preset from fixed numbers through one helper. Every preset has a fade-out above 0,
 * so it ends by itself once it has risen, without a call to StartFadeOut.
 */
#include "Core/Base/Player/Camera/CameraShake/CameraShakePresets.h"

namespace Vorlun::Player {

namespace {
CameraShakeInstance Make(float magnitude, float roughness, float fadeIn, float fadeOut, engine::Vector3 position,
                         engine::Vector3 rotation) {
    CameraShakeInstance shake(magnitude, roughness, fadeIn, fadeOut);
    shake.PositionInfluence = position;
    shake.RotationInfluence = rotation;
    return shake;
}
}  // namespace

CameraShakeInstance CameraShakePresets::Scare() { return Make(3, 3, 0.1f, 2, {0.15f, 0.15f, 0}, {1, 1, 1}); }
CameraShakeInstance CameraShakePresets::Bump() { return Make(2.5f, 4, 0.1f, 0.75f, {0.15f, 0.15f, 0.15f}, {1, 1, 1}); }
// With a fade-in of 0 it starts at full strength and falls from the first update.
CameraShakeInstance CameraShakePresets::Explosion() { return Make(5, 10, 0, 1.5f, {0.25f, 0.25f, 0.25f}, {4, 1, 1}); }
// Nominally 2 seconds up and 10 down; CameraShaker steps a shake twice a frame, so there it lasts
// about 6.
CameraShakeInstance CameraShakePresets::Earthquake() { return Make(0.6f, 3.5f, 2, 10, {0.25f, 0.25f, 0.25f}, {1, 1, 4}); }
CameraShakeInstance CameraShakePresets::BadTrip() { return Make(10, 0.15f, 5, 10, {0, 0, 0.15f}, {2, 1, 4}); }
CameraShakeInstance CameraShakePresets::HandheldCamera() { return Make(1, 0.25f, 5, 10, {0, 0, 0}, {1, 0.5f, 0.5f}); }
CameraShakeInstance CameraShakePresets::Vibration() { return Make(0.4f, 20, 2, 2, {0, 0.15f, 0}, {1.25f, 0, 4}); }
CameraShakeInstance CameraShakePresets::RoughDriving() { return Make(1, 2, 1, 1, {0, 0, 0}, {1, 1, 1}); }

}  // namespace Vorlun::Player
