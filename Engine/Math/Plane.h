#pragma once

#include "Engine/Math/Vector.h"

namespace engine {

// Points p with Dot(normal, p) + distance == 0. The normal is unit length and points to the
// positive side.
struct Plane {
    Vector3 normal = Vector3::Up();
    float distance = 0;

    constexpr Plane() = default;
    Plane(Vector3 normal_, float distance_) : normal(normal_.Normalized()), distance(distance_) {}
    Plane(Vector3 normal_, Vector3 point) : normal(normal_.Normalized()), distance(-Dot(normal, point)) {}

    // Positive on the side the normal points to.
    float SignedDistance(Vector3 point) const { return Dot(normal, point) + distance; }
    // True on the positive side; a point on the plane counts as negative.
    bool Side(Vector3 point) const { return SignedDistance(point) > 0.0f; }
    Vector3 ClosestPoint(Vector3 point) const { return point - normal * SignedDistance(point); }
    Plane Flipped() const { return Plane(-normal, -distance); }
};

}  // namespace engine
