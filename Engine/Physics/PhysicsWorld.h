#pragma once

#include "Engine/Math/Vector.h"
#include "Engine/Physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Collider;
class ConeTwistJoint;
class HingeJoint;
class Rigidbody;

// The one physics world of the process. It holds every enabled collider and body of the loaded
// scenes (kept-across-loads objects included) and takes its gravity from the active scene. The
// simulation and the queries use two Bullet worlds: a dynamics world of bodies and static
// colliders, and a collision world with one object per collider for queries and triggers, so that
// hits and overlaps are always per collider with its own layer. Bullet stays inside the source.
class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    ~PhysicsWorld();

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    // Reports the exits of a collider that is going away now; its handle dies before the next step.
    void FlushPairs(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void AddJoint(ConeTwistJoint& j);
    void RemoveJoint(ConeTwistJoint& j);
    bool IsJointActive(const ConeTwistJoint& j);
    void AddHinge(HingeJoint& h);
    void RemoveHinge(HingeJoint& h);
    bool IsHingeActive(const HingeJoint& h);
    float HingeAngle(const HingeJoint& h);

    // One fixed step: sync, simulate, write poses back, contact reports, trigger reports.
    void Step(float dt);
    void Sync();

    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask,
                                      QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask,
                                       QueryTriggerInteraction triggers);
    std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                         uint32_t mask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, uint32_t mask,
                                         QueryTriggerInteraction triggers, bool firstOnly);

    // Character controller support: an upright capsule (radius, full height) against the solid
    // colliders other than `self` whose layers collide with self's. `surfaceNormal` is the face
    // under the contact (an edge hit reports the contact direction in `normal`, the face in
    // `surfaceNormal`), so a step's edge does not read as a slope.
    struct CapsuleSweepHit {
        Collider* collider = nullptr;
        Vector3 point, normal, surfaceNormal;
        float distance = 0;
    };
    std::optional<CapsuleSweepHit> SweepCapsule(const Collider& self, float radius, float height, Vector3 from,
                                                Vector3 to);
    // The deepest overlap of the capsule at `center`: the direction out of it and the depth.
    struct CapsuleOverlap {
        Collider* collider = nullptr;
        Vector3 normal;
        float depth = 0;
    };
    std::optional<CapsuleOverlap> DeepestCapsuleOverlap(const Collider& self, float radius, float height,
                                                        Vector3 center);

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const;

    // Collider pairs that make no contacts, trigger reports or controller hits; queries still see
    // both. A pair survives disable and enable and goes when either collider is destroyed.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    void DropIgnoredPairs(const Collider& c);
    int ignoredPairCount() const;

    // Colliders taking part (a collider whose shape could not be built does not).
    int colliderCount();
    int bodyCount() const;
    int triggerPairCount() const;
    int64_t stepCount() const;

    // Drops pair state and settings (test host reset); registered objects are dropped by teardown.
    void ResetState();

private:
    PhysicsWorld();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
