/*
 * Answers spatial queries for a box given by a center and size in the object's own space. The
 * point queries bring the point into that space, where the box is axis-aligned, while bounds takes
 * the corners out to world space.
 */
#include "Engine/Physics/BoxCollider.h"

#include "Engine/Core/TypeRegistry.h"

#include <cmath>

namespace engine {

Bounds BoxCollider::bounds() const {
    const Transform& t = transform();
    Vector3 half = size * 0.5f;
    Bounds b(t.TransformPoint(center), Vector3::Zero());
    // The three low bits of i pick the signs: 5 gives +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        b.Encapsulate(t.TransformPoint(center + corner));
    }
    return b;
}

// Clamping in the object's space is exact: scaling each axis keeps the per-axis minimisation.
Vector3 BoxCollider::ClosestPoint(Vector3 point) const {
    const Transform& t = transform();
    Vector3 local = t.InverseTransformPoint(point) - center;
    // Absolute values keep the clamp range ordered when a size is negative.
    Vector3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    Vector3 clamped{std::fmax(-half.x, std::fmin(half.x, local.x)), std::fmax(-half.y, std::fmin(half.y, local.y)),
                    std::fmax(-half.z, std::fmin(half.z, local.z))};
    // A point inside is returned untouched, without rounding from the trip through local space.
    if (ExactlyEqual(clamped, local)) return point;
    return t.TransformPoint(center + clamped);
}

bool BoxCollider::ContainsPoint(Vector3 point) const {
    Vector3 local = transform().InverseTransformPoint(point) - center;
    // Absorbs rounding for points on a face; measured in local units.
    constexpr float Slack = 1e-5f;
    return std::fabs(local.x) <= std::fabs(size.x) * 0.5f + Slack && std::fabs(local.y) <= std::fabs(size.y) * 0.5f + Slack &&
           std::fabs(local.z) <= std::fabs(size.z) * 0.5f + Slack;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>();
    type.Field("center", &BoxCollider::center);
    type.Field("size", &BoxCollider::size);
}

}  // namespace engine
