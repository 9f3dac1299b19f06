#include "Engine/Physics/Collider.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Normally gone already through OnDisable; a component freed without one must not dangle.
    if (proxy_) PhysicsWorld::Get().RemoveCollider(*this);
    PhysicsWorld::Get().DropIgnoredPairs(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (Rigidbody* rb : o->GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled() && !rb->IsPendingDestroy()) return rb;
    return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider::OnDisable() {
    PhysicsWorld::Get().RemoveCollider(*this);
    // A destroyed collider cannot wait for the next step to report its exits.
    if (IsPendingDestroy()) PhysicsWorld::Get().FlushPairs(*this);
}

void Collider::OnDestroy() {
    PhysicsWorld::Get().FlushPairs(*this);
    PhysicsWorld::Get().DropIgnoredPairs(*this);
}

void Collider::MarkShapeDirty() { ++shapeRevision_; }

void Collider::Reflect(TypeBuilder<Collider>& type) { type.Field("isTrigger", &Collider::isTrigger); }

}  // namespace engine
