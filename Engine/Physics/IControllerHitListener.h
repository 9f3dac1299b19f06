#pragma once

#include "Engine/Physics/ControllerColliderHit.h"

namespace engine {

// Implemented by components on a CharacterController's object that want its hit reports: one per
// collider touched, inside each Move, the ground included.
class IControllerHitListener {
public:
    virtual ~IControllerHitListener() = default;
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
};

}  // namespace engine
