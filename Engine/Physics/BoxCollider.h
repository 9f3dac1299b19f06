#pragma once

#include "Engine/Physics/Collider.h"

namespace engine {

// Box in the object's space, scaled with it.
class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::One();

    ColliderKind kind() const override { return ColliderKind::Box; }
    Bounds bounds() const override;
    Vector3 ClosestPoint(Vector3 point) const override;
    bool ContainsPoint(Vector3 point) const override;

    static void Reflect(TypeBuilder<BoxCollider>& type);
};

}  // namespace engine
