#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Vector.h"

#include <cstdint>

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderProxy;
}

enum class ColliderKind { Box, Sphere, Capsule, Mesh, Character, Terrain };

// Base of the collision shapes. A collider's layer and tag are its object's. Field changes (size,
// trigger flag...) are picked up before the next step or query of the same frame.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;

    virtual ColliderKind kind() const = 0;
    bool isMesh() const { return kind() == ColliderKind::Mesh; }

    // World-space readables, computed from the current transform.
    virtual Bounds bounds() const = 0;
    // The point itself when inside, otherwise the nearest point on the surface.
    virtual Vector3 ClosestPoint(Vector3 point) const = 0;
    // A non-convex mesh is a surface and contains nothing.
    virtual bool ContainsPoint(Vector3 point) const = 0;

    // The body on this object or its nearest ancestor; none for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<Collider>& type);

protected:
    // Mesh data changed in place: rebuild the shape at the next step or query.
    void MarkShapeDirty();

private:
    friend class PhysicsWorld;
    detail::ColliderProxy* proxy_ = nullptr;
    uint32_t shapeRevision_ = 0;
};

}  // namespace engine
