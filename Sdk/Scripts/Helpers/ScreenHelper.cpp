/*
 * Converts a screen position from pixels to density-independent units, on phones only.
 */
#include "Sdk/Scripts/Helpers/ScreenHelper.h"

#include "Engine/Core/Log.h"
#include "Engine/Platform/Application.h"

namespace Brisel::Sdk {

std::optional<engine::Vector2> ScreenHelper::ConvertPositionToDpi(engine::Vector2 position) {
    const engine::Application& app = engine::Application::Instance();
    const float dpi = app.ScreenDpi();
    // Written as a negation so that a NaN density is refused too.
    if (!(dpi > 0)) {
        engine::LogError("ScreenHelper", "Screen dpi must be more, than zero");
        return std::nullopt;
    }
    if (!app.IsPhone()) return position;
    // At 320 dpi the scale is 2, so (100, 50) becomes (50, 25).
    const float scale = dpi / 160.0f;
    return engine::Vector2{position.x / scale, position.y / scale};
}

}  // namespace Brisel::Sdk
