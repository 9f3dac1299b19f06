#pragma once

#include "Engine/Math/Vector.h"
#include "Engine/Tween/Tween.h"

namespace engine {

class Transform;

// How each shake step picks its direction: Full draws any direction, Harmonic keeps the steps
// balanced about the start.
enum class ShakeRandomness { Full, Harmonic };

// Shakes a transform's position about the pose it had when the shake began: `vibrato` steps per
// second of a draw of up to `strength` metres, each step turned at most `randomness` degrees from
// the opposite of the last; with `fadeOut` the strength falls to 0 over the duration. Draws come
// from the engine's global random source. Killed or completed, the start pose is put back.
class ShakeTween : public Tween {
public:
    ShakeTween(Transform& transform, float duration, float strength, int vibrato, float randomness, bool fadeOut,
               ShakeRandomness randomnessMode, bool local);
    float strength() const { return strength_; }
    int vibrato() const { return vibrato_; }
    float randomness() const { return randomness_; }
    bool fadeOut() const { return fadeOut_; }
    ShakeRandomness randomnessMode() const { return randomnessMode_; }

protected:
    void Begin() override;
    void Apply(int loop, float eased) override;
    void Ended() override;

private:
    Transform& transform_;  // the tween is bound to the transform's object
    float strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    ShakeRandomness randomnessMode_;
    bool local_;
    Vector3 start_{};
};

}  // namespace engine
