/*
 * Computes one shake's offset from moving Perlin samples times a strength between 0 and 1. The
 * sustain flag steers that strength: while set it rises or holds, once cleared it falls to 0.
 * UpdateShake advances the shake by a full frame time on each call.
 */
#include "Core/Base/Player/Camera/CameraShake/CameraShakeInstance.h"

#include "Engine/Core/Time.h"
#include "Engine/Math/Perlin.h"
#include "Engine/Math/Random.h"

#include <algorithm>

namespace Vorlun::Player {

CameraShakeInstance::CameraShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime)
    : Magnitude(magnitude), Roughness(roughness), fadeOutDuration(fadeOutTime), fadeInDuration(fadeInTime) {
    sustain = fadeInTime > 0;
    currentFadeTime = fadeInTime > 0 ? 0.0f : 1.0f;
    tick = static_cast<float>(engine::GlobalRandom().Range(-100, 100));
}

CameraShakeInstance::CameraShakeInstance(float magnitude, float roughness) : Magnitude(magnitude), Roughness(roughness) {
    // The strength stays 0 until StartFadeIn, yet IsShaking is already true because sustain is
    // set.
    sustain = true;
    tick = static_cast<float>(engine::GlobalRandom().Range(-100, 100));
}

engine::Vector3 CameraShakeInstance::UpdateShake() {
    amt = {engine::PerlinNoise(tick, 0) - 0.5f, engine::PerlinNoise(0, tick) - 0.5f, engine::PerlinNoise(tick, tick) - 0.5f};
    const float dt = engine::Time::deltaTime();

    if (fadeInDuration > 0 && sustain) {
        if (currentFadeTime < 1) currentFadeTime = std::min(1.0f, currentFadeTime + dt / fadeInDuration);
        // Risen: a shake with a fade-out starts falling at once.
        if (currentFadeTime >= 1 && fadeOutDuration > 0) sustain = false;
    }
    // Also runs in the call that completes the rise: with a frame of 0.1 s and a fade-out of 2,
    // that call already returns strength 0.95.
    if (!sustain) {
        // A zero fade-out ends at once: dividing by it would put infinity or NaN into the camera.
        if (fadeOutDuration > 0)
            currentFadeTime = std::max(0.0f, currentFadeTime - dt / fadeOutDuration);
        else
            currentFadeTime = 0;
    }

    // Scaling the step by the strength slows the noise down as the shake dies away.
    if (sustain)
        tick += dt * Roughness * roughMod;
    else
        tick += dt * Roughness * roughMod * currentFadeTime;

    return amt * (Magnitude * magnMod * currentFadeTime);
}

void CameraShakeInstance::StartFadeOut(float time) {
    if (time <= 0) currentFadeTime = 0;
    fadeOutDuration = time;
    fadeInDuration = 0;
    sustain = false;
}

void CameraShakeInstance::StartFadeIn(float time) {
    if (time <= 0) currentFadeTime = 1;
    fadeInDuration = time;
    // Cleared so that UpdateShake does not end the sustain once the rise is complete.
    fadeOutDuration = 0;
    sustain = true;
}

CameraShakeState CameraShakeInstance::CurrentState() const {
    // Tested before sustain, which is also set during a fade-in.
    if (IsFadingIn()) return CameraShakeState::FadingIn;
    if (sustain) return CameraShakeState::Sustained;
    if (currentFadeTime > 0) return CameraShakeState::FadingOut;
    return CameraShakeState::Inactive;
}

}  // namespace Vorlun::Player
