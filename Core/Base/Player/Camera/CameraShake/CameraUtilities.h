#pragma once

#include "Engine/Math/Vector.h"

namespace Vorlun::Tools {

class CameraUtilities {
public:
    // Component-wise product: scales a shake sample by its influence.
    static engine::Vector3 MultiplyVectors(engine::Vector3 v, engine::Vector3 w) { return {v.x * w.x, v.y * w.y, v.z * w.z}; }
};

}  // namespace Vorlun::Tools
