#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <vector>

namespace engine {

// The root of a screen-space UI tree. Its rectangle covers the screen (the application's screen
// size divided by the scale factor) with world x/y in screen pixels. Camera mode is laid out the
// same way: headless, a canvas facing its camera maps screen points exactly as an overlay does, so
// the camera is only recorded.
class Canvas : public Component {
public:
    // Stored in data as an int: only append.
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<GameObject> worldCamera;
    float scaleFactor = 1;
    // Higher draws on top (and is hit first) among root canvases of the same mode.
    int sortingOrder = 0;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Sizes and places the canvas rectangle on the screen.
    void ApplyScreen();

    // Active, enabled root canvases of every loaded scene, bottom first (draw order).
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

    void OnCreate() override;

    static void Reflect(TypeBuilder<Canvas>& type);
};

}  // namespace engine
