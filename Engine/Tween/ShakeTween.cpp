/*
 * Shakes a position by adding an offset that follows a random path. Begin clears the state, the
 * first Apply of each loop draws a new path, and Apply interpolates between neighbouring points
 * and hands the result to SetOffset. SetOffset swaps the previous offset for the new one, so
 * applied_ must match what is currently in the transform. Ended swaps in a zero offset and
 * releases the path.
 */
#include "Engine/Tween/ShakeTween.h"

#include "Engine/Core/Transform.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// `v` turned by `degrees` about `axis`, which must be a unit vector perpendicular to it.
Vector3 TurnAbout(Vector3 v, Vector3 axis, float degrees) {
    // The general rotation formula has a third term along the axis; it is zero here because v is
    // perpendicular to the axis.
    const float r = degrees * Mathf::Deg2Rad;
    return v * std::cos(r) + Cross(axis, v) * std::sin(r);
}

// A unit vector perpendicular to unit `v`.
Vector3 Perpendicular(Vector3 v) {
    // Near vertical, the cross product with up shrinks towards zero and has no usable direction,
    // so right takes its place.
    Vector3 p = Cross(v, std::fabs(v.y) < 0.9f ? Vector3::Up() : Vector3::Right());
    return p.Normalized();
}

}  // namespace

ShakeTween::ShakeTween(Transform& transform, float duration, float strength, int vibrato, float randomness,
                       bool fadeOut, ShakeRandomness randomnessMode, bool local)
    : Tween(duration),
      transform_(transform),
      strength_(std::isfinite(strength) ? std::fabs(strength) : 0.0f),
      vibrato_(vibrato),
      randomness_(std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 0.0f),
      fadeOut_(fadeOut),
      randomnessMode_(randomnessMode),
      local_(local) {
    SetTarget(transform.gameObject());
}

void ShakeTween::Begin() {
    applied_ = {};
    pathLoop_ = -1;
}

void ShakeTween::DrawPath() {
    const double wanted = std::ceil(static_cast<double>(std::max(vibrato_, 0)) * std::max(Duration(), 0.0f));
    // Vibrato 10 over 0.45 s wants 4.5, so 5 steps and 6 points. Clamping as a double comes before
    // the cast, as a huge count would not fit an int. The minimum of 2 leaves one moving point
    // between the zero ends.
    const int steps = static_cast<int>(std::clamp(wanted, 2.0, static_cast<double>(MaxSteps)));
    Random& random = GlobalRandom();
    path_.assign(static_cast<std::size_t>(steps) + 1, Vector3{});
    Vector3 direction = random.OnUnitSphere();
    // Harmonic turns about one axis for the whole play, alternating the side.
    const Vector3 planeAxis = Perpendicular(direction);
    for (int i = 1; i < steps; ++i) {
        if (i > 1) {
            const Vector3 back = direction * -1.0f;
            const float angle = random.Range(0.0f, randomness_);
            if (randomnessMode_ == ShakeRandomness::Harmonic) {
                // Turning about planeAxis keeps the direction perpendicular to it, as TurnAbout
                // requires at the next step.
                direction = TurnAbout(back, planeAxis, i % 2 == 0 ? angle : -angle);
            } else {
                const Vector3 side = Perpendicular(back);
                // Spinning one perpendicular about back by a random angle picks any axis
                // perpendicular to back, so the step can leave the plane.
                const Vector3 axis = TurnAbout(side, back, random.Range(0.0f, 360.0f));
                direction = TurnAbout(back, axis.Normalized(), angle);
            }
            direction = direction.Normalized();
        }
        // With 4 steps and strength 1, the fading reaches are 0.75, 0.5 and 0.25; the last point
        // stays zero.
        const float reach = fadeOut_ ? strength_ * (1.0f - static_cast<float>(i) / static_cast<float>(steps)) : strength_;
        path_[static_cast<std::size_t>(i)] = direction * reach;
    }
}

void ShakeTween::Apply(int loop, float eased) {
    if (loop != pathLoop_ || path_.empty()) {
        DrawPath();
        pathLoop_ = loop;
    }
    // Overshooting eases would run off the path: clamp to its ends.
    const float t = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(path_.size() - 1);
    // At the very end t equals the last index; capping i keeps path_[i + 1] in range. With 3
    // points, t = 2 gives i = 1 and f = 1.
    const std::size_t i = std::min(static_cast<std::size_t>(t), path_.size() - 2);
    const float f = t - static_cast<float>(i);
    SetOffset(path_[i] * (1.0f - f) + path_[i + 1] * f);
}

void ShakeTween::SetOffset(Vector3 offset) {
    // At x = 5.2 with 0.2 applied the base is 5; if other code has moved the object by 1 since,
    // the base is 6 and that move survives.
    const Vector3 base = (local_ ? transform_.localPosition() : transform_.position()) - applied_;
    if (local_)
        transform_.SetLocalPosition(base + offset);
    else
        transform_.SetPosition(base + offset);
    applied_ = offset;
}

void ShakeTween::Ended() {
    // Only reached while the object lives: a dead target ends the tween without this call.
    SetOffset({});
    path_.clear();
    path_.shrink_to_fit();
}

}  // namespace engine
