/*
 * Maps the centre of an element to a world point by taking its fraction of the root's size and
 * applying that to the camera's world rectangle.
 */
#include "Sdk/UI/Documents/UIDocumentPositionsHelper.h"

#include "Sdk/Scripts/Helpers/ScaleHelper.h"

#include "Engine/Core/Log.h"
#include "Engine/UIDocument/VisualElement.h"

#include <cmath>

namespace Brisel::Sdk {

std::optional<engine::Vector2> UIDocumentPositionsHelper::GetPositionInWorldScene2D(engine::VisualElement& element,
                                                                                     const engine::Camera& camera) {
    const engine::VisualElement& root = element.Root();
    const engine::Rect screen = root.layout();
    const engine::Rect bounds = element.worldBound();
    // The element must not be the root itself, and the root's sides are divisors below, so they
    // must be finite and above zero.
    if (&root == &element || !std::isfinite(screen.width) || !std::isfinite(screen.height) || screen.width <= 0 ||
        screen.height <= 0 || std::isnan(bounds.width)) {
        engine::LogError("UIDocumentPositionsHelper", "element \"" + element.name() + "\" is not laid out under a root");
        return std::nullopt;
    }
    const engine::Vector2 centre = bounds.Center();
    const engine::Rect world = ScaleHelper::GetCameraWorldSize(camera);
    // Document y grows downwards and world y upwards, hence the flip. With a 1000x500 root, centre
    // (250, 125) and a world rectangle at (-10, -5) sized 20x10, the result is (-5, 2.5).
    return engine::Vector2(world.x + centre.x / screen.width * world.width,
                           world.y + (screen.height - centre.y) / screen.height * world.height);
}

}  // namespace Brisel::Sdk
