#pragma once

#include "Engine/Physics/Collider.h"

namespace engine {

// Sphere; its radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    ColliderKind kind() const override { return ColliderKind::Sphere; }
    Bounds bounds() const override;
    Vector3 ClosestPoint(Vector3 point) const override;
    bool ContainsPoint(Vector3 point) const override;

    // World centre and radius.
    Vector3 worldCenter() const;
    float worldRadius() const;

    static void Reflect(TypeBuilder<SphereCollider>& type);
};

}  // namespace engine
