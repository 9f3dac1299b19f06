#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

namespace engine {

namespace detail {
struct BodyProxy;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
// Stored in data as an int: only append. Every continuous kind sweeps the body between steps, so a
// fast small body cannot pass through a thin wall.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

// Axes a body may not move or turn about, in world axes. Stored in data as an int: only append.
enum class RigidbodyConstraints {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

// A simulated body made of the colliders on its object and on descendants without a nearer body.
// Dynamic bodies write their pose back after each step; kinematic ones follow their transform.
// Its centre of mass is its object's origin. A disabled body counts as absent: its colliders are
// static.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Read at every step, so a freeze switched in play holds from the next step on.
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // Read at every step.
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    bool freezeRotation() const;
    void SetFreezeRotation(bool freeze);

    // A written velocity applies at once; forces apply at the next step.
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 v) { velocity_ = v; }
    Vector3 angularVelocity() const { return angularVelocity_; }  // radians per second
    void SetAngularVelocity(Vector3 w) { angularVelocity_ = w; }
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Also turns the body about its centre of mass (its object's origin) when off-centre.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // World axes. Force and Impulse go through the inertia; Acceleration and VelocityChange do not.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`, through its centre of mass (no turn): the force falls
    // off linearly from `force` at the centre to nothing at `radius`, measured from `position`;
    // a radius of 0 or less pushes with the whole force at any distance. The push starts from a
    // point `upwardsModifier` below `position`, so a positive modifier lifts the body as well.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Rigidbody>& type);

private:
    friend class PhysicsWorld;
    detail::BodyProxy* proxy_ = nullptr;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 pendingForce_;         // newtons, integrated over the next step
    Vector3 pendingAcceleration_;  // m/s², likewise
    Vector3 pendingDeltaV_;        // impulses and velocity changes, already divided by mass
    Vector3 pendingTorque_;        // newton metres, integrated over the next step
    Vector3 pendingAngularImpulse_;
    Vector3 pendingAngularAcceleration_;  // rad/s², likewise
    Vector3 pendingDeltaW_;               // rad/s, applied as it is
};

}  // namespace engine
