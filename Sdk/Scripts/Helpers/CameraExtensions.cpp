/*
 * Works out the world box of an orthographic camera from its half-height and the screen's pixel
 * ratio.
 */
#include "Sdk/Scripts/Helpers/CameraExtensions.h"

#include "Engine/Core/Transform.h"
#include "Engine/Platform/Application.h"
#include "Engine/Rendering/Camera.h"

namespace Brisel::Sdk {

engine::Bounds CameraExtensions::GetBounds(const engine::Camera& camera) {
    const engine::Application& app = engine::Application::Instance();
    const float height = 2.0f * camera.orthographicSize;
    // Both sides are cast before dividing, so 1080 by 1920 gives 0.5625, not 0; size 5 then makes
    // a box 5.625 by 10.
    const float ratio = app.ScreenHeight() > 0
                            ? static_cast<float>(app.ScreenWidth()) / static_cast<float>(app.ScreenHeight())
                            : 0.0f;
    return engine::Bounds(camera.transform().position(), engine::Vector3(ratio * height, height, 0));
}

}  // namespace Brisel::Sdk
