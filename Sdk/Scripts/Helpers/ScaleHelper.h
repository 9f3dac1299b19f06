#pragma once

#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector.h"

namespace engine {
class Camera;
}

namespace Brisel::Sdk {

// World sizes seen by an orthographic camera, for fitting 2D content to the screen.
class ScaleHelper {
public:
    static float GetWorldScreenHeight(const engine::Camera& camera);
    // 0 while the screen has no height.
    static float GetWorldScreenWidth(const engine::Camera& camera);
    // Left, bottom, width and height of what the camera sees, in world units (y up).
    static engine::Rect GetCameraWorldSize(const engine::Camera& camera);
    // Zooms the camera so that it sees `worldSizeWidth` across; a camera that sees no width is left alone.
    static void ScaleCameraToNeedWidth(float worldSizeWidth, engine::Camera& camera);
    // The uniform scale that makes content `spriteWorldWidth` wide span the screen; (1, 1) for a
    // sprite without width. Headless there are no sprite renderers, so the caller passes the width.
    static engine::Vector2 GetScaleToFullWidth(float spriteWorldWidth, const engine::Camera& camera);
};

}  // namespace Brisel::Sdk
