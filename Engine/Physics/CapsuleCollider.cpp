#include "Engine/Physics/CapsuleCollider.h"

#include "Engine/Core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.SqrMagnitude();
    if (len2 <= 0) return a;
    float t = std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}
}  // namespace

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    float sc[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    int axis = std::clamp(direction, 0, 2);
    worldRadius = std::fabs(radius) * std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
    float half = std::max(std::fabs(height) * sc[axis] * 0.5f, worldRadius);
    Vector3 localAxis = axis == 0 ? Vector3::Right() : axis == 1 ? Vector3::Up() : Vector3::Forward();
    Vector3 c = t.TransformPoint(center);
    Vector3 dir = t.rotation() * localAxis;
    a = c - dir * (half - worldRadius);
    b = c + dir * (half - worldRadius);
}

Bounds CapsuleCollider::bounds() const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    Bounds out = Bounds::MinMax(Min(a, b), Max(a, b));
    out.extents += Vector3::One() * r;
    return out;
}

Vector3 CapsuleCollider::ClosestPoint(Vector3 point) const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    Vector3 c = ClosestOnSegment(a, b, point);
    Vector3 d = point - c;
    float len = d.Magnitude();
    if (len <= r) return point;
    return c + d * (r / len);
}

bool CapsuleCollider::ContainsPoint(Vector3 point) const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    r += 1e-5f;
    return (point - ClosestOnSegment(a, b, point)).SqrMagnitude() <= r * r;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
    type.Base<Collider>();
    type.Field("center", &CapsuleCollider::center);
    type.Field("radius", &CapsuleCollider::radius);
    type.Field("height", &CapsuleCollider::height);
    type.Field("direction", &CapsuleCollider::direction).Range(0, 2);
}

}  // namespace engine
