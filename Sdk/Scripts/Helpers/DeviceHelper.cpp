/*
 * Classifies the screen by its height-to-width ratio alone.
 */
#include "Sdk/Scripts/Helpers/DeviceHelper.h"

#include "Engine/Platform/Application.h"

namespace Brisel::Sdk {

bool DeviceHelper::IsTablet() {
    const engine::Application& app = engine::Application::Instance();
    if (app.ScreenWidth() <= 0) return false;
    // 1536 by 2048 gives 1.33, a tablet; 1080 by 1920 gives 1.78, not one.
    return static_cast<float>(app.ScreenHeight()) / static_cast<float>(app.ScreenWidth()) < 1.5f;
}

}  // namespace Brisel::Sdk
