#pragma once

#include "Engine/Math/Vector.h"
#include "Engine/Tween/Tween.h"

#include <vector>

namespace engine {

class Transform;

// How each shake step picks its direction: Full turns each step about any axis, so the path
// wanders in 3D; Harmonic turns every step about one axis with alternating sign, so the path
// zigzags in a plane, balanced about the start.
enum class ShakeRandomness { Full, Harmonic };

// Shakes a transform's position (world, or local with `local`) about the pose it had when the
// shake began. One play is `vibrato` × duration steps (at least two); each step lies `strength`
// metres from that pose, in a direction turned at most `randomness` degrees away from the
// opposite of the last one, so the offset never exceeds `strength`. With `fadeOut` the steps'
// distance falls linearly to 0 over the play. The ease maps time onto the path of steps, which
// always starts and ends at the pose itself; with loops each play draws a new path about the same
// pose. Draws come from GlobalRandom(), so a seeded run repeats.
//
// The shake adds an offset rather than owning the position: each advance takes back the offset it
// set last and adds the new one, so another writer moving the transform meanwhile (a walking
// player carrying the camera) keeps its move. Killed or completed, the offset is taken back, which
// restores the start pose when nothing else moved it.
class ShakeTween : public Tween {
public:
    // Steps per play are capped so an absurd duration cannot hold an absurd path.
    static constexpr int MaxSteps = 10000;

    ShakeTween(Transform& transform, float duration, float strength, int vibrato, float randomness, bool fadeOut,
               ShakeRandomness randomnessMode, bool local);
    float strength() const { return strength_; }
    int vibrato() const { return vibrato_; }
    float randomness() const { return randomness_; }
    bool fadeOut() const { return fadeOut_; }
    ShakeRandomness randomnessMode() const { return randomnessMode_; }
    bool isLocal() const { return local_; }
    // The offset set by the last advance (zero before the first and after the end).
    Vector3 offset() const { return applied_; }

protected:
    void Begin() override;
    void Apply(int loop, float eased) override;
    void Ended() override;

private:
    void DrawPath();
    void SetOffset(Vector3 offset);

    Transform& transform_;  // the tween is bound to the transform's object
    float strength_;
    int vibrato_;
    float randomness_;  // degrees, 0..180
    bool fadeOut_;
    ShakeRandomness randomnessMode_;
    bool local_;

    std::vector<Vector3> path_;  // offsets of one play: zero, the steps, zero
    int pathLoop_ = -1;          // the play the path was drawn for
    Vector3 applied_{};
};

}  // namespace engine
