#pragma once

#include "Engine/Math/Vector.h"

#include <optional>

namespace engine {
class Camera;
class VisualElement;
}  // namespace engine

namespace Brisel::Sdk {

// Where a document element stands in the 2D world an orthographic camera sees.
class UIDocumentPositionsHelper {
public:
    // The world point under the element's centre. None, with a logged error, for an element that
    // is not under a laid-out root (a caller error that would otherwise divide by nothing).
    static std::optional<engine::Vector2> GetPositionInWorldScene2D(engine::VisualElement& element,
                                                                    const engine::Camera& camera);
};

}  // namespace Brisel::Sdk
