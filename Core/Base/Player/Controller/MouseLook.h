#pragma once

#include "Core/Helpers/Timekeeper.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector.h"

#include <string>

namespace Root::Input {
class LookJoystickController;
}

namespace Vorlun::Player {

// The camera look: yaw on the player body, pitch on the camera pivot, driven by the touch look
// stick. It can be locked and steered to a given view; the save game keeps its angles.
class MouseLook : public engine::Component {
public:
    // ---- Scene-set
    engine::Ref<Root::Input::LookJoystickController> lookJoystickController;  // replaced by the scene's stick
    bool isLocalCamera = false;
    float minimumX = -60;  // yaw limits, degrees
    float maximumX = 60;
    float minimumY = -60;  // pitch limits, degrees
    float maximumY = 60;
    std::string invertLook = "invert_look";  // option prefix

    // ---- Run-time state
    float rotationX = 0;  // yaw, degrees
    float rotationY = 0;  // pitch, degrees
    bool bodyClamp = false;  // yaw further limited to clampRange
    engine::Quaternion playerOriginalRotation;

    // Shared with the ladder, the scripted moves and the avatar, which steer the look directly.
    float deltaInputX = 0;  // this frame's look delta, degrees
    float deltaInputY = 0;
    bool lockLook = false;
    engine::Vector2 lerpRotation;  // steering target: yaw, pitch
    float lerpSpeed = 0;
    bool doLerpLook = false;
    engine::Vector2 clampRange;  // yaw range while bodyClamp

    engine::Vector2 GetRotation() const { return {rotationX, rotationY}; }
    // A pair that is not finite (a corrupt save) is refused with a log and the angles stay.
    void SetRotation(engine::Vector2 rotation);
    // Locks (or not) and steers toward `rotation` from the end of this frame on.
    void LerpLook(engine::Vector2 rotation, float speed, bool lock);
    void LockLook(bool state) { lockLook = state; }
    engine::Vector2 GetInputDelta() const { return {deltaInputX, deltaInputY}; }
    void SetClampRange(float min, float max);
    static float ClampAngle(float angle, float min, float max);
    float ClampBodyAngle(float angle) const;
    // The angle interpolation of the steering: the short way round, factor not clamped here.
    static float LerpAngleShort(float current, float target, float factor);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<MouseLook>& type);

private:
    void OnOptionsUpdated();
    engine::Routine LerpLookWait();

    Kestrane::Helpers::Timekeeper timekeeper;
    engine::Ref<engine::GameObject> player;
    bool lookInverted = false;
    engine::Quaternion originalRotation;
    int optionsToken_ = -1;
    int maskedToken_ = -1;
    engine::RoutineHandle lerpWait_;
};

}  // namespace Vorlun::Player
