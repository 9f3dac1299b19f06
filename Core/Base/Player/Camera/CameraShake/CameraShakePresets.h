/*
 * Hands out preset shakes by value; to run one, move it into a shared pointer and pass that to
 * CameraShaker::Shake, which keeps shared handles.
 */
#pragma once

#include "Core/Base/Player/Camera/CameraShake/CameraShakeInstance.h"

namespace Vorlun::Player {

// Ready-made shakes; each call gives a new instance.
class CameraShakePresets {
public:
    static CameraShakeInstance Scare();
    static CameraShakeInstance Bump();
    static CameraShakeInstance Explosion();
    static CameraShakeInstance Earthquake();
    static CameraShakeInstance BadTrip();
    static CameraShakeInstance HandheldCamera();
    static CameraShakeInstance Vibration();
    static CameraShakeInstance RoughDriving();
};

}  // namespace Vorlun::Player
