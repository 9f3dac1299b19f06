/*
 * A static front for the one PhysicsWorld: calls pass their arguments to the shared instance,
 * which syncs transforms before a query. Little is decided here: Linecast turns two points into a
 * direction and a length, CheckSphere reduces an overlap list to yes or no, and gravity reads the
 * active scene instead of the world.
 */
#include "Engine/Physics/Physics.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/PhysicsWorld.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::Linecast(Vector3 from, Vector3 to, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    Vector3 d = to - from;
    float length = d.Magnitude();
    // Points this close together give no usable direction, and equal points would divide by zero,
    // so the cast reports no hit. From (0, 0, 0) to (0, 0, 4) becomes direction (0, 0, 1) and
    // distance 4.
    if (length <= 1e-6f) return std::nullopt;
    return PhysicsWorld::Get().Raycast(from, d / length, length, layerMask, triggers);
}

std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                              uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers);
}

bool Physics::CheckSphere(Vector3 center, float radius, uint32_t layerMask, QueryTriggerInteraction triggers) {
    // The last argument stops the search at the first accepted collider, since one is enough for
    // the answer.
    return !PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, triggers, true).empty();
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, triggers, false);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return PhysicsWorld::Get().GetIgnoreLayerCollision(layerA, layerB);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    PhysicsWorld::Get().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    return PhysicsWorld::Get().GetIgnoreCollision(a, b);
}

Vector3 Physics::gravity() {
    Scene* scene = Runtime::Get().activeScene();
    // With no active scene the gravity is that of default-constructed settings, so callers get a
    // usable value before a scene is loaded.
    return scene ? scene->settings.gravity : SceneSettings{}.gravity;
}

// Useful after transform writes when the next call is a getter such as triggerPairCount, which
// does not sync.
void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }
int Physics::colliderCount() { return PhysicsWorld::Get().colliderCount(); }
int Physics::bodyCount() { return PhysicsWorld::Get().bodyCount(); }
int Physics::triggerPairCount() { return PhysicsWorld::Get().triggerPairCount(); }
int Physics::ignoredPairCount() { return PhysicsWorld::Get().ignoredPairCount(); }
int64_t Physics::stepCount() { return PhysicsWorld::Get().stepCount(); }

}  // namespace engine
