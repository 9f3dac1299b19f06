#pragma once

#include "Engine/Core/Transform.h"

#include <functional>
#include <string_view>

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace Brisel::Sdk::UI::Canvas::Scripts {

// Opens the SDK's canvas windows from templates under the SDK canvas. The canvas is held weakly:
// once its scene is gone, windows are refused until a new canvas is set.
class CommonPopUpManager {
public:
    static constexpr const char* AutoAdTemplate = "AutoAdUIPrefab";
    static constexpr int DefaultTimerSeconds = 3;

    static void SetCanvas(engine::Canvas& canvas);
    // The SDK canvas's transform, or null while none is set or it is gone.
    static engine::Transform* CanvasObject();

    // Instantiates the template at `path` under the SDK canvas; null, with an error, when no canvas is
    // set or the template cannot be made.
    static engine::GameObject* Init(std::string_view path);

    // Opens the countdown for `time` whole seconds, then calls `onFinishTimer`. A time of 0 or less
    // calls it at once and opens nothing.
    static void ShowAdsTimer(std::function<void()> onFinishTimer, int time = DefaultTimerSeconds);
};

}  // namespace Brisel::Sdk::UI::Canvas::Scripts
