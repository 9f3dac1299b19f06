#pragma once

#include "Engine/Math/Bounds.h"

namespace engine {
class Camera;
}

namespace Brisel::Sdk {

// The box an orthographic camera sees, centred on it.
class CameraExtensions {
public:
    // Size (screen width / height × 2 × orthographic size, 2 × orthographic size, 0); a screen
    // without height gives no width.
    static engine::Bounds GetBounds(const engine::Camera& camera);
};

}  // namespace Brisel::Sdk
