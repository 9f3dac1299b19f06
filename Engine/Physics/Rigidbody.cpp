#include "Engine/Physics/Rigidbody.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

namespace {
// Keeps impulses finite for an authored zero or negative mass.
constexpr float MinimumMass = 1e-7f;
}  // namespace

Rigidbody::~Rigidbody() {
    if (proxy_) PhysicsWorld::Get().RemoveBody(*this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    float m = std::max(mass, MinimumMass);
    switch (mode) {
        case ForceMode::Force: pendingForce_ += force; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: pendingDeltaV_ += force / m; break;
        case ForceMode::VelocityChange: pendingDeltaV_ += force; break;
    }
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(*this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(*this); }

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& type) {
    type.Field("mass", &Rigidbody::mass);
    type.Field("drag", &Rigidbody::drag);
    type.Field("angularDrag", &Rigidbody::angularDrag);
    type.Field("useGravity", &Rigidbody::useGravity);
    type.Field("isKinematic", &Rigidbody::isKinematic);
}

}  // namespace engine
