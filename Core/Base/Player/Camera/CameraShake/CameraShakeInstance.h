#pragma once

#include "Core/Base/Player/Camera/CameraShake/CameraShakeState.h"

#include "Engine/Math/Vector.h"

namespace Vorlun::Player {

// One running camera shake: Perlin noise scaled by a fade that rises, holds and falls.
class CameraShakeInstance {
public:
    // Fades in, then fades out at once (a fade-in of 0 starts at full strength).
    CameraShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    // Sustained until faded out; StartFadeIn brings it up.
    CameraShakeInstance(float magnitude, float roughness);

    float Magnitude = 0;
    float Roughness = 0;
    engine::Vector3 PositionInfluence;
    engine::Vector3 RotationInfluence;
    bool DeleteOnInactive = true;

    // Advances the shake by one frame and gives its offset.
    engine::Vector3 UpdateShake();
    // A time of 0 (or less) ends the shake at once.
    void StartFadeOut(float time);
    // A time of 0 (or less) brings it to full strength at once.
    void StartFadeIn(float time);

    float ScaleRoughness() const { return roughMod; }
    void SetScaleRoughness(float value) { roughMod = value; }
    float ScaleMagnitude() const { return magnMod; }
    void SetScaleMagnitude(float value) { magnMod = value; }

    float NormalizedFadeTime() const { return currentFadeTime; }
    bool IsShaking() const { return currentFadeTime > 0 || sustain; }
    bool IsFadingOut() const { return !sustain && currentFadeTime > 0; }
    bool IsFadingIn() const { return currentFadeTime < 1 && sustain && fadeInDuration > 0; }
    CameraShakeState CurrentState() const;

private:
    float roughMod = 1;
    float magnMod = 1;
    float fadeOutDuration = 0;
    float fadeInDuration = 0;
    float currentFadeTime = 0;  // 0..1: the strength of the fade
    bool sustain = false;
    float tick = 0;  // position in the noise
    engine::Vector3 amt;
};

}  // namespace Vorlun::Player
