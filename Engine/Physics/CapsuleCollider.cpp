/*
 * Turns the authored capsule into a world-space one and answers shape queries on it. WorldSegment
 * does the scaling, WorldCapsule packs its result, and the three queries pass that to the shared
 * capsule helpers, computing it afresh on each call.
 */
#include "Engine/Physics/CapsuleCollider.h"

#include "Engine/Core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    float sc[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    // Clamped because it indexes `sc` below; a direction of 7 is treated as z.
    int axis = std::clamp(direction, 0, 2);
    worldRadius = std::fabs(radius) * std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
    // Never below the radius, so the segment cannot invert. Radius 0.5 and height 2 at unit scale
    // put the ends 0.5 from the centre; height 0.8 makes them coincide, a sphere.
    float half = std::max(std::fabs(height) * sc[axis] * 0.5f, worldRadius);
    Vector3 localAxis = axis == 0 ? Vector3::Right() : axis == 1 ? Vector3::Up() : Vector3::Forward();
    Vector3 c = t.TransformPoint(center);
    Vector3 dir = t.rotation() * localAxis;
    a = c - dir * (half - worldRadius);
    b = c + dir * (half - worldRadius);
}

Bounds CapsuleCollider::bounds() const { return CapsuleBounds(WorldCapsule()); }

Vector3 CapsuleCollider::ClosestPoint(Vector3 point) const { return CapsuleClosestPoint(WorldCapsule(), point); }

bool CapsuleCollider::ContainsPoint(Vector3 point) const { return CapsuleContainsPoint(WorldCapsule(), point); }

CapsuleShape CapsuleCollider::WorldCapsule() const {
    CapsuleShape capsule;
    WorldSegment(capsule.a, capsule.b, capsule.radius);
    return capsule;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
    type.Base<Collider>();
    type.Field("center", &CapsuleCollider::center);
    type.Field("radius", &CapsuleCollider::radius);
    type.Field("height", &CapsuleCollider::height);
    type.Field("direction", &CapsuleCollider::direction).Range(0, 2);
}

}  // namespace engine
