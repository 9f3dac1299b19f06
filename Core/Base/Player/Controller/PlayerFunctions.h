#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <cstdint>

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Vorlun::Player {

// Lean and zoom of the player camera; the control lock enables and disables it.
class PlayerFunctions : public engine::Component {
public:
    enum class LeanDirections { Normal = 0, Left = 1, Right = 2 };

    // ---- Scene-set
    uint32_t LeanMask = 0;     // layers that block a lean
    float LeanRay = 0;         // ray length to the lean side
    float LeanAngle = 0;       // roll, degrees
    float LeanPos = 0;         // sideways camera offset
    float LeanSpeed = 0;
    float LeanBackSpeed = 0;
    float LeanBackDistance = 0;  // a wall closer than this keeps the camera upright
    float NormalFOV = 0;
    float ZoomFOV = 0;
    engine::Ref<engine::GameObject> inventoryDropPos;  // where items dropped from the inventory appear

    float ZoomSmooth = 10;
    float UnzoomSmooth = 5;
    bool zoomEnabled = true;  // off while a prop is dragged
    bool wallHit = false;     // set by the firearm while the held item touches a wall

    // Puts the zoom values back to those the scene gave.
    void ResetDefaults();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<PlayerFunctions>& type);

private:
    LeanDirections LeanDirection(const engine::Transform& pivot) const;
    void Lean(LeanDirections direction, engine::Transform& camera) const;
    void Zoom(engine::Camera& main);

    bool ZoomKey = false;
    bool LeanRight = false;
    bool LeanLeft = false;
    engine::Ref<engine::Camera> MainCamera;
    engine::Ref<engine::Camera> WeaponCamera;
    float zoomVelCam = 0;
    float zoomVelWeap = 0;
    float defaultFOV = 0;
    float defaultZoomFOV = 0;
    float defaultZoomSmooth = 0;
    float defaultUnzoomSmooth = 0;
    bool reportedMissing_ = false;
};

}  // namespace Vorlun::Player
