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
    NavMeshAgent();
    ~NavMeshAgent() override;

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

private:
    // Finds the agent's place on the mesh on first use and after every bake.
    void EnsurePlaced() const;
    // With updatePosition, a transform moved by someone else moves the agent there.
    void SyncFromTransform();
    bool Search(Vector3 target, NavMeshPath& path);
    void Tick(float delta);
    void WriteTransform();
    Vector3 Offset() const { return Vector3(0, baseOffset, 0); }

    // The simulated position on the mesh (without the base offset) and its polygon; 0 is off the mesh.
    mutable Vector3 position_;
    mutable uint32_t poly_ = 0;
    mutable bool placed_ = false;
    mutable uint64_t placedGeneration_ = 0;
    mutable Vector3 written_;  // the transform position the agent last wrote or saw

    NavMeshPath path_;
    Vector3 destination_;
    bool hasPath_ = false;
    size_t corner_ = 0;  // index of the steering target in path_.corners
    Vector3 velocity_;
    Vector3 desiredVelocity_;
    float currentSpeed_ = 0;

    // The last search, so a check followed by a set from the same place costs one search.
    struct LastSearch {
        bool valid = false;
        uint64_t generation = 0;
        Vector3 from;
        Vector3 to;
        bool ok = false;
        NavMeshPath path;
    } last_;
};

}  // namespace engine
