/*
 * Tests boxes against planes and answers capsule queries, the point queries by reducing the
 * capsule to the nearest point on its core segment and comparing distance with the radius.
 */
#include "Engine/Math/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds) {
    for (const Plane& plane : planes) {
        // Reach of the box along the normal: the corner farthest to the inside is that far out.
        Vector3 n = plane.normal;
        float reach = bounds.extents.x * std::fabs(n.x) + bounds.extents.y * std::fabs(n.y) +
                      bounds.extents.z * std::fabs(n.z);
        // With normal +x, distance 0, centre x = -3 and extent 2, the sum is -1 and the box is
        // outside. Touching a plane passes, as does an empty plane list.
        if (plane.SignedDistance(bounds.center) + reach < 0.0f) return false;
    }
    return true;
}

Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 point) {
    const Vector3 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    // Coinciding ends would make the division below 0 / 0.
    if (len2 <= 0) return a;
    // For a segment from x = 0 to 4 and a point at x = 6, 24 / 16 = 1.5 is clamped to 1, the end
    // b.
    const float t = std::clamp(Dot(point - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

Bounds CapsuleBounds(const CapsuleShape& capsule) {
    Bounds out = Bounds::MinMax(Min(capsule.a, capsule.b), Max(capsule.a, capsule.b));
    out.extents += Vector3::One() * capsule.radius;
    return out;
}

Vector3 CapsuleClosestPoint(const CapsuleShape& capsule, Vector3 point) {
    const Vector3 c = ClosestPointOnSegment(capsule.a, capsule.b, point);
    const Vector3 d = point - c;
    const float len = d.Magnitude();
    if (len <= capsule.radius) return point;
    return c + d * (capsule.radius / len);
}

bool CapsuleContainsPoint(const CapsuleShape& capsule, Vector3 point) {
    // The slack accepts surface points that rounding put slightly outside.
    const float r = capsule.radius + 1e-5f;
    return (point - ClosestPointOnSegment(capsule.a, capsule.b, point)).SqrMagnitude() <= r * r;
}

}  // namespace engine
