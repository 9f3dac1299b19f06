#pragma once

#include "Engine/Animation/AnimationEvent.h"
#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"

#include <vector>

namespace engine {

// A clip as a state uses it: a length and the events inside it. There are no curves.
class AnimationClip : public Asset {
public:
    float length = 0;  // seconds
    std::vector<AnimationEvent> events;

    static void Reflect(TypeBuilder<AnimationClip>& type) {
        type.Field("length", &AnimationClip::length).Range(0, 1e6);
        type.Field("events", &AnimationClip::events);
    }
};

}  // namespace engine
