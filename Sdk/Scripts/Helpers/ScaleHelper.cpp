/*
 * Relates an orthographic camera's size, which is half the visible height, to world widths on the
 * current screen. Both scaling methods build on GetWorldScreenWidth.
 */
#include "Sdk/Scripts/Helpers/ScaleHelper.h"

#include "Engine/Core/Transform.h"
#include "Engine/Platform/Application.h"
#include "Engine/Rendering/Camera.h"

namespace Brisel::Sdk {

float ScaleHelper::GetWorldScreenHeight(const engine::Camera& camera) { return 2.0f * camera.orthographicSize; }

float ScaleHelper::GetWorldScreenWidth(const engine::Camera& camera) {
    const engine::Application& app = engine::Application::Instance();
    if (app.ScreenHeight() <= 0) return 0;
    // Size 5 on a 1080 by 1920 screen: 10 / 1920 * 1080 = 5.625 units.
    return 2.0f * camera.orthographicSize / static_cast<float>(app.ScreenHeight()) * static_cast<float>(app.ScreenWidth());
}

engine::Rect ScaleHelper::GetCameraWorldSize(const engine::Camera& camera) {
    const float size = camera.orthographicSize;
    const float aspect = camera.aspect();
    const engine::Vector3 at = camera.transform().position();
    // The position is the centre, so half the width and half the height come off to reach the
    // corner.
    return {at.x - size * aspect, at.y - size, 2.0f * size * aspect, 2.0f * size};
}

void ScaleHelper::ScaleCameraToNeedWidth(float worldSizeWidth, engine::Camera& camera) {
    const float current = GetWorldScreenWidth(camera);
    if (current <= 0) return;  // nothing seen: no ratio to scale by
    // Width grows in proportion to size: size 5 seeing 5.625 units, asked for 11.25, becomes 10.
    camera.orthographicSize *= worldSizeWidth / current;
}

engine::Vector2 ScaleHelper::GetScaleToFullWidth(float spriteWorldWidth, const engine::Camera& camera) {
    if (spriteWorldWidth <= 0) return {1, 1};
    const float s = GetWorldScreenWidth(camera) / spriteWorldWidth;
    return {s, s};
}

}  // namespace Brisel::Sdk
