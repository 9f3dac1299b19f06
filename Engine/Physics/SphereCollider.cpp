/*
 * Answers bounds, closest-point and containment queries in world space, all from a centre and
 * radius worked out afresh from the transform on each call.
 */
#include "Engine/Physics/SphereCollider.h"

#include "Engine/Core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector3 SphereCollider::worldCenter() const { return transform().TransformPoint(center); }

float SphereCollider::worldRadius() const {
    Vector3 s = transform().lossyScale();
    // Absolute values keep a mirrored scale positive: radius 0.5 at scale (-2, 1, 1) gives 1.
    return std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds SphereCollider::bounds() const {
    float r = worldRadius();
    return Bounds(worldCenter(), Vector3::One() * (2 * r));
}

Vector3 SphereCollider::ClosestPoint(Vector3 point) const {
    Vector3 c = worldCenter();
    float r = worldRadius();
    Vector3 d = point - c;
    float len = d.Magnitude();
    // Points inside come back unchanged, which also keeps a zero length out of the division below.
    if (len <= r) return point;
    return c + d * (r / len);
}

bool SphereCollider::ContainsPoint(Vector3 point) const {
    // The slack absorbs rounding for points right on the surface.
    float r = worldRadius() + 1e-5f;
    return (point - worldCenter()).SqrMagnitude() <= r * r;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>();
    type.Field("center", &SphereCollider::center);
    type.Field("radius", &SphereCollider::radius);
}

}  // namespace engine
