#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/Physics/ITriggerListener.h"

namespace Vorlun::Systems {

// Below the level: kills the player and brings fallen items back to where they last lay.
class OutOfBoundary : public engine::Component, public engine::ITriggerListener {
public:
    engine::Vector3 objTeleportOffset;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<OutOfBoundary>& type);
};

}  // namespace Vorlun::Systems
