/*
 * Samples linear curves and puts their keys in time order on load, which Sample's binary search
 * relies on.
 */
#include "Engine/Animation/AnimationClip.h"

#include <algorithm>

namespace engine {

std::optional<Vector3> AnimationClip::Sample(const std::vector<VectorKey>& keys, float time) {
    if (keys.empty()) return std::nullopt;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const VectorKey& k) { return t < k.time; });
    const VectorKey& b = *after;
    const VectorKey& a = *(after - 1);
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    // Keys at 1 and 3 sampled at 1.5 give t = 0.25.
    float t = (time - a.time) / span;
    return a.value + (b.value - a.value) * t;
}

void AnimationClip::OnLoaded() {
    auto byTime = [](const VectorKey& a, const VectorKey& b) { return a.time < b.time; };
    // Stable, so keys with equal times keep their listed order and form a jump to the last.
    for (auto* keys : {&localPosition, &localEulerAngles, &localScale}) std::stable_sort(keys->begin(), keys->end(), byTime);
}

}  // namespace engine
