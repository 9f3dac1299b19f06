/*
 * Turns the player's body by the yaw and this object by the pitch. OnFrame either adds the look
 * stick's delta to rotationX and rotationY or, while lockLook is set, steers them toward the
 * target given to LerpLook. It then clamps both angles and rebuilds the rotations from those
 * stored at start, so rounding does not pile up in the transforms. The arms sway reads the same
 * deltas, which is why a held view sets them to zero.
 */
#include "Core/Base/Player/Controller/MouseLook.h"

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/UI/Menu/OptionsController.h"
#include "Core/Helpers/Utilities.h"
#include "Root/Common/TransformHelper.h"
#include "Root/Input/Scripts/LookJoystickController.h"

#include "Engine/Core/Log.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Platform/Cursor.h"

#include <cmath>

namespace Vorlun::Player {

namespace {
constexpr const char* Tag = "MouseLook";
}

void MouseLook::SetRotation(engine::Vector2 rotation) {
    // The angles are running sums, so a NaN let in here would stay in every later one.
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y)) {
        engine::LogError(Tag, "A look angle that is not a finite number was refused; the view keeps its angles.");
        return;
    }
    rotationX = rotation.x;
    rotationY = rotation.y;
}

// With lock set, OnFrame ignores the stick and eases toward the target; with lock false, the stick
// has the view again.
void MouseLook::LerpLook(engine::Vector2 rotation, float speed, bool lock) {
    lerpRotation = rotation;
    lerpSpeed = speed;
    lockLook = lock;
    deltaInputX = deltaInputY = 0;
    // Ends a wait left from an earlier call, so a single routine raises doLerpLook.
    StopRoutine(lerpWait_);
    lerpWait_ = StartRoutine(LerpLookWait());
}

engine::Routine MouseLook::LerpLookWait() {
    // Held for the rest of this frame; the steering starts with the next one.
    co_await engine::WaitForEndOfFrame();
    doLerpLook = true;
}

// The limits are offsets from the current yaw: at 90, a min of -40 and a max of 40 ask for 50 to
// 130, each then passed through FixAngle.
void MouseLook::SetClampRange(float min, float max) {
    using Kestrane::Utility::Utilities;
    clampRange = {Utilities::FixAngle(rotationX + min), Utilities::FixAngle(rotationX + max)};
}

float MouseLook::ClampAngle(float angle, float min, float max) {
    return engine::Mathf::Clamp(Kestrane::Utility::Utilities::FixAngle(angle), min, max);
}

float MouseLook::ClampBodyAngle(float angle) const { return engine::Mathf::Clamp(angle, clampRange.x, clampRange.y); }

// Moves toward the target the short way round. From 350 to 10 the difference of -340 wraps to 20,
// so a factor of 0.5 gives 360; from 10 to 350 it wraps to 340, becomes -20 and gives 0.
float MouseLook::LerpAngleShort(float current, float target, float factor) {
    float delta = (target - current) - 360.0f * std::floor((target - current) / 360.0f);
    delta = engine::Mathf::Clamp(delta, 0.0f, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return current + delta * factor;
}

void MouseLook::OnCreate() {
    if (engine::Transform* found = Root::Common::Helpers::TransformHelper::GetParentWithTag("Player", transform()))
        player = &found->gameObject();
    else
        engine::LogError(Tag, "No ancestor of " + gameObject().name() + " is tagged \"Player\"; only the pitch turns.");
    lookJoystickController = Root::Input::LookJoystickController::Instance();
    // Both events lead to OnOptionsUpdated, so a change of the device mask reads the inversion
    // again too.
    optionsToken_ = OptionsController::OnOptionsUpdated.Subscribe(*this, [this] { OnOptionsUpdated(); });
    maskedToken_ = Kestrane::Input::InputHandler::OnDeviceMasked.Subscribe(
        *this, [this](Kestrane::Input::InputHandler::Device) { OnOptionsUpdated(); });
}

void MouseLook::OnStart() {
    if (isLocalCamera) {
        engine::Cursor& cursor = engine::Cursor::Instance();
        cursor.SetVisible(false);
        // The lock does more than hold the pointer: OnFrame turns nothing while the mode is None.
        cursor.SetLockState(engine::Cursor::LockMode::Locked);
    }
    // The look turns this object itself; physics must not spin it as well.
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->SetFreezeRotation(true);
    // The angles count from these rotations, so a yaw and pitch of 0 bring back the pose at start.
    originalRotation = transform().localRotation();
    if (engine::GameObject* body = player.Get()) playerOriginalRotation = body->transform().localRotation();
}

void MouseLook::OnDestroy() {
    // The callbacks capture this object, so they must be gone before it is.
    OptionsController::OnOptionsUpdated.Unsubscribe(optionsToken_);
    Kestrane::Input::InputHandler::OnDeviceMasked.Unsubscribe(maskedToken_);
}

void MouseLook::OnOptionsUpdated() {
    bool inverted = false;
    // A failed read keeps the former setting instead of falling back to false.
    if (OptionsController::GetOptionValue(invertLook, inverted)) lookInverted = inverted;
}

void MouseLook::OnFrame() {
    timekeeper.UpdateTime();

    if (!lockLook) {
        // Cleared so that a later lock does not steer before LerpLookWait raises it again.
        doLerpLook = false;
        engine::Vector2 d;
        if (Root::Input::LookJoystickController* stick = lookJoystickController.Get()) d = stick->GetDelta();
        deltaInputX = d.x;
        deltaInputY = lookInverted ? -d.y : d.y;
    } else {
        // A held view does not turn: a delta left from the last free frame would spin it on.
        deltaInputX = deltaInputY = 0;
        if (doLerpLook) {
            const float dt = timekeeper.deltaTime();
            // Yaw closes its gap 1.5 times as fast as pitch: at a lerpSpeed of 5 and a dt of 0.02,
            // by 0.15 against 0.1.
            rotationX = LerpAngleShort(rotationX, lerpRotation.x, engine::Mathf::Clamp01(dt * lerpSpeed * 1.5f));
            rotationY = LerpAngleShort(rotationY, lerpRotation.y, engine::Mathf::Clamp01(dt * lerpSpeed));
        }
    }

    // A free cursor (a desktop menu) holds the view.
    if (engine::Cursor::Instance().lockState() == engine::Cursor::LockMode::None) return;

    rotationX += deltaInputX;
    rotationY += deltaInputY;

    // The clamped angle is stored back, so input beyond a limit is not saved up and turning back
    // responds at once.
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    // ClampBodyAngle does not fix the angle itself, so it has to follow ClampAngle.
    if (bodyClamp) rotationX = ClampBodyAngle(rotationX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);

    if (engine::GameObject* body = player.Get())
        body->transform().SetLocalRotation(playerOriginalRotation *
                                           engine::Quaternion::AngleAxis(rotationX, engine::Vector3(0, 1, 0)));
    // This object sits below the player's body, so its pitch adds to the yaw set there.
    transform().SetLocalRotation(originalRotation * engine::Quaternion::AngleAxis(rotationY, engine::Vector3(-1, 0, 0)));
}

// The clamp range and the steering target are left out; SetClampRange and LerpLook fill them at
// run time.
void MouseLook::Reflect(engine::TypeBuilder<MouseLook>& type) {
    type.Field("lookJoystickController", &MouseLook::lookJoystickController);
    type.Field("isLocalCamera", &MouseLook::isLocalCamera);
    type.Field("minimumX", &MouseLook::minimumX);
    type.Field("maximumX", &MouseLook::maximumX);
    type.Field("minimumY", &MouseLook::minimumY);
    type.Field("maximumY", &MouseLook::maximumY);
    type.Field("invertLook", &MouseLook::invertLook);
}

}  // namespace Vorlun::Player
