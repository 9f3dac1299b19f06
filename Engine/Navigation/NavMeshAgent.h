#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/Navigation/NavMeshPath.h"

namespace engine {

// Moves its object along paths on the navigation mesh. Agents move in the animation stage, before
// the animators, in creation order. An agent off the mesh neither moves nor throws.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120;  // degrees per second, when updateRotation
    float acceleration = 8;
    float stoppingDistance = 0;
    bool autoBraking = true;
    float radius = 0.5f;
    float height = 2;
    float baseOffset = 0;
    bool updatePosition = true;  // the agent writes the transform's position
    bool updateRotation = true;  // the agent turns the transform toward its motion
    bool isStopped = false;

    // False when no path leads there; the agent then keeps its old path. A path just calculated
    // from here to the same point is reused, so check-then-set costs one search.
    bool SetDestination(Vector3 target);
    Vector3 destination() const;
    bool CalculatePath(Vector3 target, NavMeshPath& path);
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    bool pathPending() const { return false; }
    const NavMeshPath& path() const;
    // Along the corners from the agent to the destination; 0 without a path.
    float remainingDistance() const;
    void ResetPath();

    Vector3 velocity() const;
    Vector3 desiredVelocity() const;
    Vector3 steeringTarget() const;  // the next corner; the agent's position without a path
    Vector3 nextPosition() const;
    void SetNextPosition(Vector3 position);  // moved onto the mesh

    // False when the point is off the mesh: the agent stays where it was.
    bool Warp(Vector3 position);
    bool isOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

    static void UpdateAll(float delta);
    static void Reflect(TypeBuilder<NavMeshAgent>& type);
};

}  // namespace engine
