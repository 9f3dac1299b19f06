#pragma once

#include "Engine/Math/Bounds.h"
#include "Engine/Math/Plane.h"

#include <span>

namespace engine {

// Frustum culling: true unless the box lies wholly on the negative side of some plane. The planes
// (normally six) have inward normals. Conservative: a box near a frustum corner may pass.
bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);

}  // namespace engine
