#pragma once

#include "Engine/Math/Vector.h"
#include "Engine/Physics/RaycastHit.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Collider;

// Queries and settings of the physics world. Every query first brings this frame's transform
// writes into the world. No query reports a collider that contains its origin, and no cast reports
// a collider that overlaps its shape at the start. Layer masks are 32-bit.
class Physics {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t IgnoreRaycastLayer = 2;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
    // Contacts closer than this count as touching.
    static constexpr float DefaultContactOffset = 0.01f;
    // Fixed solver iterations per step, for reproducible results.
    static constexpr int SolverIterations = 10;

    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = 1e6f,
                                             uint32_t layerMask = DefaultRaycastLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider hit once (its nearest hit), sorted by distance.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = 1e6f,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::optional<RaycastHit> Linecast(Vector3 from, Vector3 to, uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction,
                                                float maxDistance = 1e6f, uint32_t layerMask = DefaultRaycastLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 center, float radius, uint32_t layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // In creation order of the colliders.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, uint32_t layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The 32×32 layer collision matrix (all pairs on by default); it affects contacts and
    // triggers, not queries.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // One collider pair: no contacts, no trigger reports, and the character controller passes
    // through; queries still see both. Kept until unset or until either collider is destroyed.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    // The active scene's gravity.
    static Vector3 gravity();
    // Brings transform writes into the world now (queries and steps do this themselves).
    static void SyncTransforms();

    // For tests and diagnostics.
    static int colliderCount();
    static int bodyCount();
    static int triggerPairCount();
    static int ignoredPairCount();
    static int64_t stepCount();
};

}  // namespace engine
