/*
 * Ties the joint's place in the simulation to its enabled state: enabling adds it to PhysicsWorld,
 * disabling removes it. The component only holds settings, and even whether it is active is asked
 * of the world.
 */
#include "Engine/Physics/ConeTwistJoint.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"

namespace engine {

ConeTwistJoint::~ConeTwistJoint() {
    // Covers a joint freed while it still has a proxy, without OnDisable having cleared it first.
    if (proxy_) PhysicsWorld::Get().RemoveJoint(*this);
}

bool ConeTwistJoint::isActive() const { return PhysicsWorld::Get().IsJointActive(*this); }

void ConeTwistJoint::OnEnable() { PhysicsWorld::Get().AddJoint(*this); }
void ConeTwistJoint::OnDisable() { PhysicsWorld::Get().RemoveJoint(*this); }

void ConeTwistJoint::Reflect(TypeBuilder<ConeTwistJoint>& type) {
    type.Field("connectedBody", &ConeTwistJoint::connectedBody);
    type.Field("anchor", &ConeTwistJoint::anchor);
    type.Field("axis", &ConeTwistJoint::axis);
    type.Field("swingAxis", &ConeTwistJoint::swingAxis);
    type.Field("twistLimit", &ConeTwistJoint::twistLimit).Range(0.0f, 180.0f);
    type.Field("swing1Limit", &ConeTwistJoint::swing1Limit).Range(0.0f, 180.0f);
    type.Field("swing2Limit", &ConeTwistJoint::swing2Limit).Range(0.0f, 180.0f);
}

}  // namespace engine
