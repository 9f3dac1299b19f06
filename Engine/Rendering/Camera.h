#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Plane.h"
#include "Engine/Math/Ray.h"
#include "Engine/Math/Vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RenderTexture;

// A view into the scene. Nothing is drawn; the projections, frustum and flags are what the game
// reads. Axes are left-handed: +z forward, +y up, +x right. Screen points are pixels from the
// bottom left; viewport points run from (0, 0) bottom left to (1, 1) top right.
class Camera : public Component {
public:
    static constexpr const char* DefaultMainCameraTag = "MainCamera";

    Camera();
    ~Camera() override;

    // Authored
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height, world units
    int cullingMask = -1;        // layer bits; -1 is every layer
    float depth = 0;
    // Set: the camera renders into this texture instead of the screen (run time, not authored).
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera (on an active object) with the main-camera tag, or none.
    static Camera* main();
    static const std::string& mainCameraTag();
    static void SetMainCameraTag(std::string tag);
    // Enabled cameras on active objects, in creation order.
    static std::vector<Camera*> allCameras();

    bool CullsLayer(int layer) const;

    // Size of the picture: the screen, or the explicit size of a target.
    int pixelWidth() const;
    int pixelHeight() const;
    void SetTargetSize(int width, int height);
    void ClearTargetSize();
    // Width over height: the picture's unless set explicitly.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect();

    // Projections
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // x, y in pixels; z the distance along the view axis, negative behind the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // z is the distance along the view axis.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // From the near plane through the point.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // Left, right, bottom, top, near, far; normals point inwards (see TestPlanesAABB).
    std::array<Plane, 6> FrustumPlanes() const;

    static void Reflect(TypeBuilder<Camera>& type) {
        type.Field("fieldOfView", &Camera::fieldOfView).Range(1e-5, 179);
        type.Field("nearClipPlane", &Camera::nearClipPlane).Range(1e-5, 1e9);
        type.Field("farClipPlane", &Camera::farClipPlane).Range(1e-5, 1e9);
        type.Field("orthographic", &Camera::orthographic);
        type.Field("orthographicSize", &Camera::orthographicSize);
        type.Field("cullingMask", &Camera::cullingMask);
        type.Field("depth", &Camera::depth);
    }

private:
    // Camera-space offset of a world point (x right, y up, z forward).
    Vector3 ToView(Vector3 world) const;
    Vector3 FromView(Vector3 view) const;
    float TanHalfFov() const;

    int targetWidth_ = 0;
    int targetHeight_ = 0;
    float aspectOverride_ = 0;  // 0: from the picture
};

}  // namespace engine
