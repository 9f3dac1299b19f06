/*
 * Leans the first-person camera sideways and zooms its field of view, once per frame. OnCreate
 * saves the starting zoom values, OnStart fetches the two cameras, and OnFrame then turns held
 * buttons into flags, picks a lean direction that a side ray must approve, and eases the camera
 * toward it. Zoom runs last and drives the arms camera from the main camera's result. Lean and
 * zoom keep no progress of their own beyond the zoom velocities: each frame continues from the
 * camera's current pose and field of view.
 */
#include "Core/Base/Player/Controller/PlayerFunctions.h"

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/SmoothDamp.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Rendering/Camera.h"

namespace Vorlun::Player {

namespace {
constexpr const char* Tag = "PlayerFunctions";
}

// Puts back the values captured by OnCreate, so it must not run before that. The cameras are not
// touched here; Zoom eases them to the restored values over the next frames.
void PlayerFunctions::ResetDefaults() {
    ZoomSmooth = defaultZoomSmooth;
    UnzoomSmooth = defaultUnzoomSmooth;
    NormalFOV = defaultFOV;
    ZoomFOV = defaultZoomFOV;
}

void PlayerFunctions::OnCreate() {
    defaultFOV = NormalFOV;
    defaultZoomFOV = ZoomFOV;
    defaultZoomSmooth = ZoomSmooth;
    defaultUnzoomSmooth = UnzoomSmooth;
}

// Without a ScriptManager on this object both references stay as they were, and OnFrame reports a
// missing main camera.
void PlayerFunctions::OnStart() {
    if (auto* rig = gameObject().GetComponent<Systems::ScriptManager>()) {
        MainCamera = rig->MainCamera;
        WeaponCamera = rig->ArmsCamera;
    }
}

// A side counts as clear when the ray hits nothing or the hit lies beyond LeanBackDistance. With
// LeanRay 1 and LeanBackDistance 0.5, a wall at 0.8 allows the lean and one at 0.4 returns Normal,
// which brings a leaning camera back. A blocked right lean does not fall through to the left, even
// with both held.
PlayerFunctions::LeanDirections PlayerFunctions::LeanDirection(const engine::Transform& pivot) const {
    auto clear = [&](engine::Vector3 side) {
        auto hit = engine::Physics::Raycast(pivot.position(), side, LeanRay, LeanMask);
        return !hit || engine::Distance(hit->point, pivot.position()) > LeanBackDistance;
    };
    // Right wins when both are held.
    if (LeanRight) return clear(pivot.right()) ? LeanDirections::Right : LeanDirections::Normal;
    if (LeanLeft) return clear(-pivot.right()) ? LeanDirections::Left : LeanDirections::Normal;
    return LeanDirections::Normal;
}

void PlayerFunctions::Lean(LeanDirections direction, engine::Transform& camera) const {
    const float dt = engine::Time::deltaTime();
    // The share of the remaining offset covered this frame: speed 5 at 0.02 s gives 0.1. The clamp
    // makes a long frame land on the target instead of passing it.
    const float f = engine::Mathf::Clamp01(dt * LeanSpeed);
    engine::Vector3 p = camera.localPosition();
    switch (direction) {
        case LeanDirections::Right:
            // Roll and sideways offset have opposite signs: right pairs -LeanAngle with +LeanPos,
            // left the reverse.
            camera.SetLocalRotation(engine::Quaternion::Slerp(camera.localRotation(),
                                                              engine::Quaternion::Euler(0, 0, -LeanAngle), dt * LeanSpeed));
            p.x = engine::Mathf::Lerp(p.x, LeanPos, f);
            break;
        case LeanDirections::Left:
            camera.SetLocalRotation(engine::Quaternion::Slerp(camera.localRotation(),
                                                              engine::Quaternion::Euler(0, 0, LeanAngle), dt * LeanSpeed));
            p.x = engine::Mathf::Lerp(p.x, -LeanPos, f);
            break;
        case LeanDirections::Normal:
            // LeanBackSpeed governs only the roll; the offset returns at LeanSpeed through f.
            camera.SetLocalRotation(
                engine::Quaternion::Slerp(camera.localRotation(), engine::Quaternion::Identity(), dt * LeanBackSpeed));
            p.x = engine::Mathf::Lerp(p.x, 0, f);
            break;
    }
    // Height and depth are pulled to zero in every direction, so a lasting camera offset belongs
    // on the parent, not on the camera itself.
    p.y = engine::Mathf::Lerp(p.y, 0, f);
    p.z = engine::Mathf::Lerp(p.z, 0, f);
    camera.SetLocalPosition(p);
}

void PlayerFunctions::Zoom(engine::Camera& main) {
    const float dt = engine::Time::deltaTime();
    // A set wallHit ends the zoom even while the key is held: the target falls back to NormalFOV,
    // with UnzoomSmooth.
    const bool zooming = zoomEnabled && !wallHit && ZoomKey;
    const float target = zooming ? ZoomFOV : NormalFOV;
    const float smoothTime = (zooming ? ZoomSmooth : UnzoomSmooth) * dt;
    main.fieldOfView = engine::SmoothDamp(main.fieldOfView, target, zoomVelCam, smoothTime, engine::Mathf::Infinity, dt);
    // The arms follow the main camera's new value so both views stay in step.
    if (engine::Camera* arms = WeaponCamera.Get())
        arms->fieldOfView = engine::SmoothDamp(main.fieldOfView, target, zoomVelWeap, smoothTime, engine::Mathf::Infinity, dt);
}

void PlayerFunctions::OnFrame() {
    using Kestrane::Input::InputHandler;
    engine::Camera* main = MainCamera.Get();
    if (!main) {
        if (!reportedMissing_) {
            reportedMissing_ = true;
            engine::LogError(Tag, "No main camera on the rig's ScriptManager of " + gameObject().name() +
                                      "; lean and zoom are off.");
        }
        return;
    }
    // Until input is initialized the three flags keep their last values. They are read before Lean
    // and Zoom so that both act on this frame's buttons.
    if (InputHandler::InputIsInitialized()) {
        LeanLeft = InputHandler::IsActionExist("LeanLeft") && InputHandler::ReadButton("LeanLeft");
        LeanRight = InputHandler::IsActionExist("LeanRight") && InputHandler::ReadButton("LeanRight");
        ZoomKey = InputHandler::ReadButton("Zoom");
    }
    engine::Transform& camera = main->transform();
    // The ray starts from the camera's parent, which does not lean; a camera at the root leans from itself.
    const engine::Transform& pivot = camera.parent() ? *camera.parent() : camera;
    Lean(LeanDirection(pivot), camera);
    Zoom(*main);
}

// Key flags, camera references and the saved defaults are run-time state and stay unregistered.
void PlayerFunctions::Reflect(engine::TypeBuilder<PlayerFunctions>& type) {
    type.Field("LeanMask", &PlayerFunctions::LeanMask);
    type.Field("LeanRay", &PlayerFunctions::LeanRay);
    type.Field("LeanAngle", &PlayerFunctions::LeanAngle);
    type.Field("LeanPos", &PlayerFunctions::LeanPos);
    type.Field("LeanSpeed", &PlayerFunctions::LeanSpeed);
    type.Field("LeanBackSpeed", &PlayerFunctions::LeanBackSpeed);
    type.Field("LeanBackDistance", &PlayerFunctions::LeanBackDistance);
    type.Field("NormalFOV", &PlayerFunctions::NormalFOV);
    type.Field("ZoomFOV", &PlayerFunctions::ZoomFOV);
    type.Field("inventoryDropPos", &PlayerFunctions::inventoryDropPos);
    type.Field("ZoomSmooth", &PlayerFunctions::ZoomSmooth);
    type.Field("UnzoomSmooth", &PlayerFunctions::UnzoomSmooth);
    type.Field("zoomEnabled", &PlayerFunctions::zoomEnabled);
    type.Field("wallHit", &PlayerFunctions::wallHit);
}

}  // namespace Vorlun::Player
