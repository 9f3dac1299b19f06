/*
 * Enters the hinge into PhysicsWorld while it is enabled and takes it out when disabled. The angle
 * and active state are not stored here; both are read from the world on each call.
 */
#include "Engine/Physics/HingeJoint.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"

namespace engine {

HingeJoint::~HingeJoint() {
    // A proxy still set here means the hinge was not removed through OnDisable.
    if (proxy_) PhysicsWorld::Get().RemoveHinge(*this);
}

float HingeJoint::angle() const { return PhysicsWorld::Get().HingeAngle(*this); }
bool HingeJoint::isActive() const { return PhysicsWorld::Get().IsHingeActive(*this); }

void HingeJoint::OnEnable() { PhysicsWorld::Get().AddHinge(*this); }
void HingeJoint::OnDisable() { PhysicsWorld::Get().RemoveHinge(*this); }

void HingeJoint::Reflect(TypeBuilder<HingeJoint>& type) {
    type.Field("connectedBody", &HingeJoint::connectedBody);
    type.Field("anchor", &HingeJoint::anchor);
    type.Field("axis", &HingeJoint::axis);
    type.Field("useLimits", &HingeJoint::useLimits);
    // The two ranges are independent, so reflection accepts a maxLimit below minLimit.
    type.Field("minLimit", &HingeJoint::minLimit).Range(-180.0f, 180.0f);
    type.Field("maxLimit", &HingeJoint::maxLimit).Range(-180.0f, 180.0f);
    type.Field("useMotor", &HingeJoint::useMotor);
    type.Field("motorTargetVelocity", &HingeJoint::motorTargetVelocity);
    type.Field("motorForce", &HingeJoint::motorForce);
}

}  // namespace engine
