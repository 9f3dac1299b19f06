#pragma once

#include "Engine/Math/Vector.h"

namespace Vorlun::Systems {

// A creature told of hits and of noises; weapons and impacts find it on the colliders near a noise.
class INPCReaction {
public:
    virtual ~INPCReaction() = default;
    virtual void HitReaction() = 0;
    virtual void SoundReaction(engine::Vector3 position, bool closeSound) = 0;
};

}  // namespace Vorlun::Systems
