#pragma once

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Player {

// One spine bone the avatar bends toward the camera, with how much of the bend it takes.
struct SpineBone {
    engine::Ref<engine::GameObject> Bone;
    float WeightMin = 0;
    float WeightMax = 0;

    static void Reflect(engine::TypeBuilder<SpineBone>& type) {
        type.Field("Bone", &SpineBone::Bone);
        type.Field("WeightMin", &SpineBone::WeightMin);
        type.Field("WeightMax", &SpineBone::WeightMax);
    }
};

}  // namespace Vorlun::Player
