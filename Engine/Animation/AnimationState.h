#pragma once

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/WrapMode.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Animation;

// One named clip of a legacy clip player and its playback: speed, time and wrap mode. Owned by the
// player; a pointer stays valid as long as the player does.
class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip);

    const std::string& name() const { return name_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length : 0.0f; }

    // Multiplies the scaled frame time; below 0 the time runs back and no events fire.
    float speed = 1;
    // Default follows the player's wrap mode.
    WrapMode wrapMode = WrapMode::Default;

    // Seconds since the clip started, not wrapped (a looping clip's time keeps growing).
    float time() const { return static_cast<float>(time_); }
    // Events at the new time are due again.
    void SetTime(float seconds);
    // time / length; 0 for a clip of no length.
    float normalizedTime() const;
    void SetNormalizedTime(float value);

    bool isPlaying() const { return playing_; }

private:
    friend class Animation;

    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    double time_ = 0;
    bool playing_ = false;
    bool fresh_ = false;        // started or moved and not yet advanced: events at the time itself are due
    float fadeOutLeft_ = -1;    // scaled seconds until a cross-fade stops it; < 0 when not fading out
    uint64_t generation_ = 0;   // bumped on every start, stop and move, so event callbacks that change it are noticed
    uint64_t order_ = 0;        // start order; the latest started clip's pose wins
};

}  // namespace engine
