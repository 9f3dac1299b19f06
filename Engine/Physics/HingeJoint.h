#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

namespace engine {

class Rigidbody;
namespace detail {
struct HingeProxy;
}

// A hinge joining the body on its own object to `connectedBody` (or to the world when none): a
// door or a lid. The joint frame is taken from both bodies' poses when the hinge first takes part,
// so the authored pose is angle 0. Limits and the motor may change at any time and apply at the
// next step without moving the rest pose. It acts only while its own body is dynamic. It never
// breaks.
class HingeJoint : public Component {
public:
    ~HingeJoint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;         // own object's local space
    Vector3 axis{1, 0, 0};  // local; the angle turns positive about it by the right hand
    // Limits, degrees from the rest pose (-180 to 180; a max below the min is held at the min).
    bool useLimits = false;
    float minLimit = 0;
    float maxLimit = 0;
    // Motor: a target speed in degrees per second, with at most `motorForce` behind it.
    bool useMotor = false;
    float motorTargetVelocity = 0;
    float motorForce = 0;

    // The turn about the axis from the rest pose, degrees; 0 while the hinge is not active.
    float angle() const;
    // Whether the hinge takes part in the simulation now (for tests and diagnostics).
    bool isActive() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<HingeJoint>& type);

private:
    friend class PhysicsWorld;
    detail::HingeProxy* proxy_ = nullptr;
};

}  // namespace engine
