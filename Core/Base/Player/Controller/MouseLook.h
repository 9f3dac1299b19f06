#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <string>

namespace Vorlun::Player {

// The camera look: yaw on the player body, pitch on the camera pivot.
class MouseLook : public engine::Component {
public:
    bool isLocalCamera = false;
    float minimumX = -60;
    float maximumX = 60;
    float minimumY = -60;
    float maximumY = 60;
    std::string invertLook = "invert_look";

    float rotationX = 0;  // yaw, degrees
    float rotationY = 0;  // pitch, degrees
    bool bodyClamp = false;

    // Shared with the ladder and the scripted moves, which steer the look directly.
    float deltaInputX = 0;
    float deltaInputY = 0;
    bool lockLook = false;
    engine::Vector2 lerpRotation;
    float lerpSpeed = 0;
    bool doLerpLook = false;
    engine::Vector2 clampRange;

    engine::Vector2 GetRotation() const { return {rotationX, rotationY}; }
    void SetRotation(engine::Vector2 rotation) {
        rotationX = rotation.x;
        rotationY = rotation.y;
    }
    void LerpLook(engine::Vector2 rotation, float speed, bool lock) {
        lerpRotation = rotation;
        lerpSpeed = speed;
        lockLook = lock;
        deltaInputX = deltaInputY = 0;
        doLerpLook = true;
    }
    void LockLook(bool state) { lockLook = state; }
    engine::Vector2 GetInputDelta() const { return {deltaInputX, deltaInputY}; }

    static void Reflect(engine::TypeBuilder<MouseLook>& type) {
        type.Field("isLocalCamera", &MouseLook::isLocalCamera);
        type.Field("minimumX", &MouseLook::minimumX);
        type.Field("maximumX", &MouseLook::maximumX);
        type.Field("minimumY", &MouseLook::minimumY);
        type.Field("maximumY", &MouseLook::maximumY);
        type.Field("invertLook", &MouseLook::invertLook);
    }
};

}  // namespace Vorlun::Player
