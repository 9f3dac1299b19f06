/*
 * Moves and reads a state's play time, in seconds or as a fraction of the clip's length.
 */
#include "Engine/Animation/AnimationState.h"

#include <cmath>
#include <utility>

namespace engine {

AnimationState::AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
    : name_(std::move(name)), clip_(std::move(clip)) {}

void AnimationState::SetTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    time_ = seconds;
    fresh_ = true;
    // Lets Advance notice a move made inside an event callback.
    ++generation_;
}

float AnimationState::normalizedTime() const {
    float l = length();
    // Not wrapped: time 5 in a 2 second clip gives 2.5.
    return l > 0 ? static_cast<float>(time_ / l) : 0.0f;
}

void AnimationState::SetNormalizedTime(float value) { SetTime(value * length()); }

}  // namespace engine
