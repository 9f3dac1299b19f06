#pragma once

#include "Engine/Physics/Collision.h"

namespace engine {

// Implemented by components that want contact reports of non-trigger pairs in which at least one
// side is a dynamic body. Sent to both colliders' objects and to their body owners.
class ICollisionListener {
public:
    virtual ~ICollisionListener() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace engine
