#pragma once

#include "Engine/Animation/AnimationEvent.h"
#include "Engine/Animation/WrapMode.h"
#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <optional>
#include <vector>

namespace engine {

// A clip: a length, the events inside it and, for the legacy clip player, a wrap mode and optional
// curves on the animated object's own local pose. A state of the animator uses only the length and
// the events. Curves interpolate linearly between keys; rotation keys are Euler angles in degrees,
// interpolated per axis, so a key pair can describe a turn of more than 180 degrees.
class AnimationClip : public Asset {
public:
    struct VectorKey {
        float time = 0;  // seconds into the clip
        Vector3 value;
        static void Reflect(TypeBuilder<VectorKey>& type) {
            type.Field("time", &VectorKey::time).Range(0, 1e6);
            type.Field("value", &VectorKey::value);
        }
    };

    float length = 0;  // seconds
    std::vector<AnimationEvent> events;
    WrapMode wrapMode = WrapMode::Default;
    // Curves; an empty list leaves that part of the pose alone.
    std::vector<VectorKey> localPosition;
    std::vector<VectorKey> localEulerAngles;
    std::vector<VectorKey> localScale;
    // Root motion: the clip moves its object at this velocity (local axes, units per second) and
    // turns it about up at this rate (degrees per second) while it plays in an animator.
    Vector3 rootVelocity;
    float rootTurnSpeed = 0;

    bool HasCurves() const { return !localPosition.empty() || !localEulerAngles.empty() || !localScale.empty(); }
    // The curve's value at `time` seconds; held flat before the first key and after the last.
    static std::optional<Vector3> Sample(const std::vector<VectorKey>& keys, float time);
    // Keys out of time order are sorted, so data may list them in any order.
    void OnLoaded() override;

    static void Reflect(TypeBuilder<AnimationClip>& type) {
        type.Field("length", &AnimationClip::length).Range(0, 1e6);
        type.Field("events", &AnimationClip::events);
        type.Field("wrapMode", &AnimationClip::wrapMode);
        type.Field("localPosition", &AnimationClip::localPosition);
        type.Field("localEulerAngles", &AnimationClip::localEulerAngles);
        type.Field("rootVelocity", &AnimationClip::rootVelocity);
        type.Field("rootTurnSpeed", &AnimationClip::rootTurnSpeed);
        type.Field("localScale", &AnimationClip::localScale);
    }
};

}  // namespace engine
