#pragma once

#include "Engine/Math/Bounds.h"
#include "Engine/Math/Plane.h"

#include <span>

namespace engine {

// Frustum culling: true unless the box lies wholly on the negative side of some plane. The planes
// (normally six) have inward normals. Conservative: a box near a frustum corner may pass.
bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);

// A capsule as its core segment a-b and radius, in world space (colliders and the character
// controller share these).
struct CapsuleShape {
    Vector3 a, b;
    float radius = 0;
};
Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 point);
Bounds CapsuleBounds(const CapsuleShape& capsule);
// The point itself when it lies inside the capsule.
Vector3 CapsuleClosestPoint(const CapsuleShape& capsule, Vector3 point);
bool CapsuleContainsPoint(const CapsuleShape& capsule, Vector3 point);

}  // namespace engine
