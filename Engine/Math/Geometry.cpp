#include "Engine/Math/Geometry.h"

#include <cmath>

namespace engine {

bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds) {
    for (const Plane& plane : planes) {
        // Reach of the box along the normal: the corner farthest to the inside is that far out.
        Vector3 n = plane.normal;
        float reach = bounds.extents.x * std::fabs(n.x) + bounds.extents.y * std::fabs(n.y) +
                      bounds.extents.z * std::fabs(n.z);
        if (plane.SignedDistance(bounds.center) + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
