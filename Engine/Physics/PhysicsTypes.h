#pragma once

namespace engine {

// Registers the physics components and assets (BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider, CharacterController, Rigidbody, CollisionMesh).
void RegisterPhysicsTypes();
// Steps the physics world in the fixed stage. Safe to call more than once.
void InstallPhysics();

}  // namespace engine
