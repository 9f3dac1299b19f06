#pragma once

#include "Engine/Math/Geometry.h"
#include "Engine/Physics/Collider.h"

namespace engine {

// Capsule along one local axis (direction 0 = x, 1 = y, 2 = z). Height is the full length, caps
// included; it never gets shorter than the diameter.
class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderKind kind() const override { return ColliderKind::Capsule; }
    Bounds bounds() const override;
    Vector3 ClosestPoint(Vector3 point) const override;
    bool ContainsPoint(Vector3 point) const override;

    // World-space segment between the cap centres, and the world radius.
    void WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const;
    CapsuleShape WorldCapsule() const;

    static void Reflect(TypeBuilder<CapsuleCollider>& type);
};

}  // namespace engine
