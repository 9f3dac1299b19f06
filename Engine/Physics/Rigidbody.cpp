/*
 * Collects pushes on a body between physics steps. Each call adds to pending sums picked by the
 * force mode, so several calls before a step add up, and none of them changes the velocity here.
 * Off-centre and explosion pushes reduce to the plain force and torque calls, while enabling and
 * disabling the component enters it into the PhysicsWorld and takes it out.
 */
#include "Engine/Physics/Rigidbody.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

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
        // Divides by the mass at the time of the call, so a later mass change does not alter it:
        // an impulse of 10 on mass 2 queues a change of 5. Force above is stored undivided.
        case ForceMode::Impulse: pendingDeltaV_ += force / m; break;
        case ForceMode::VelocityChange: pendingDeltaV_ += force; break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    AddForce(force, mode);
    Vector3 arm = position - transform().position();
    // The straight push is already queued by now; a non-finite arm drops only the turn.
    if (!std::isfinite(arm.x) || !std::isfinite(arm.y) || !std::isfinite(arm.z)) return;
    AddTorque(Cross(arm, force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: pendingTorque_ += torque; break;
        case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
        case ForceMode::Impulse: pendingAngularImpulse_ += torque; break;
        case ForceMode::VelocityChange: pendingDeltaW_ += torque; break;
    }
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) return;
    const Vector3 centre = transform().position();
    const float distance = (centre - position).Magnitude();
    if (!std::isfinite(distance)) return;
    float magnitude = force;
    if (radius > 0) {
        if (distance >= radius) return;
        // Force 100 with radius 10 at distance 4 gives 60. The distance is to `position` itself;
        // the modifier below changes only the direction.
        magnitude = force * (1 - distance / radius);
    }
    Vector3 away = centre - (position - Vector3::Up() * upwardsModifier);
    // A body at the push's origin has no direction to go.
    if (away.SqrMagnitude() < 1e-12f) return;
    AddForce(away.Normalized() * magnitude, mode);
}

bool Rigidbody::freezeRotation() const {
    // All three rotation bits must be set: FreezeRotationX alone leaves 16, not 112, so the answer
    // is false.
    int c = static_cast<int>(constraints), r = static_cast<int>(RigidbodyConstraints::FreezeRotation);
    return (c & r) == r;
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    int c = static_cast<int>(constraints), r = static_cast<int>(RigidbodyConstraints::FreezeRotation);
    // Position bits survive either way: unfreezing FreezeAll (126) leaves 14, which is
    // FreezePosition.
    constraints = static_cast<RigidbodyConstraints>(freeze ? (c | r) : (c & ~r));
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(*this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(*this); }

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& type) {
    type.Field("mass", &Rigidbody::mass);
    type.Field("drag", &Rigidbody::drag);
    type.Field("angularDrag", &Rigidbody::angularDrag);
    type.Field("useGravity", &Rigidbody::useGravity);
    type.Field("isKinematic", &Rigidbody::isKinematic);
    type.Field("constraints", &Rigidbody::constraints);
    type.Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
}

}  // namespace engine
