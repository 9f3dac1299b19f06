#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

namespace engine {

class Rigidbody;
namespace detail {
struct JointProxy;
}

// A ball joint with a cone of swing and a twist range, joining the body on its own object to
// `connectedBody` (or to the world when none): the joint of a ragdoll's bones. The joint frame is
// taken from both bodies' poses when the joint first takes part, so the authored pose is the rest
// pose, and it is kept when a body is rebuilt (kinematic switched) so the limits never re-centre.
// It acts only while at least one side is dynamic. It never breaks.
class ConeTwistJoint : public Component {
public:
    ~ConeTwistJoint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;                      // own object's local space
    Vector3 axis{1, 0, 0};               // twist axis, local
    Vector3 swingAxis{0, 1, 0};          // local; swing1 turns about it
    float twistLimit = 20;               // degrees each way about `axis`
    float swing1Limit = 30;              // degrees
    float swing2Limit = 30;              // degrees, about axis × swingAxis

    // Whether the joint takes part in the simulation now (for tests and diagnostics).
    bool isActive() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<ConeTwistJoint>& type);

private:
    friend class PhysicsWorld;
    detail::JointProxy* proxy_ = nullptr;
};

}  // namespace engine
