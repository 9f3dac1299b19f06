/*
 * Connects physics to the engine's runtime. One function gives the type registry a name for each
 * component and asset type; the other adds the hook that steps the world by the fixed time step,
 * and the reset hook that clears its state.
 */
#include "Engine/Physics/PhysicsTypes.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/CollisionMesh.h"
#include "Engine/Physics/HingeJoint.h"
#include "Engine/Physics/ConeTwistJoint.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Physics/Terrain.h"
#include "Engine/Physics/WaterVolume.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<CollisionMesh>("CollisionMesh");
    r.Add<Collider>("Collider");
    r.Add<BoxCollider>("BoxCollider");
    r.Add<SphereCollider>("SphereCollider");
    r.Add<CapsuleCollider>("CapsuleCollider");
    r.Add<MeshCollider>("MeshCollider");
    r.Add<CharacterController>("CharacterController");
    r.Add<Terrain>("Terrain");
    r.Add<Rigidbody>("Rigidbody");
    r.Add<ConeTwistJoint>("ConeTwistJoint");
    r.Add<HingeJoint>("HingeJoint");
    r.Add<WaterVolume>("WaterVolume");
}

void InstallPhysics() {
    // The flag makes later calls do nothing. A second hook would step the world twice in each
    // fixed stage, so everything would run at double speed.
    static bool installed = false;
    if (installed) return;
    installed = true;
    Runtime::Get().AddHook(Stage::Physics, [] { PhysicsWorld::Get().Step(Time::fixedDeltaTime()); });
    RegisterResetHook([] { PhysicsWorld::Get().ResetState(); });
}

}  // namespace engine
