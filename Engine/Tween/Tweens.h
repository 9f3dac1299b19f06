#pragma once

#include "Engine/Math/Vector.h"
#include "Engine/Tween/RotationTween.h"
#include "Engine/Tween/Sequence.h"
#include "Engine/Tween/ShakeTween.h"
#include "Engine/Tween/Tween.h"
#include "Engine/Tween/ValueTween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Graphic;
class Transform;

// Creates tweens and advances every running one once per frame, in the resumption stage after
// routines (scaled time unless a tween is unscaled, so they stand still at time scale 0). A new
// tween joins the list at once and takes its first step at the next advance. Main thread only.
class Tweens {
public:
    // A float from `from` to `to` through `setter`.
    static std::shared_ptr<FloatTween> To(float from, float to, float duration, std::function<void(float)> setter);
    // From the getter's value when the tween begins.
    static std::shared_ptr<FloatTween> To(std::function<float()> getter, std::function<void(float)> setter, float to,
                                          float duration);

    // Canvas graphics (images, texts): the colour's alpha. Bound to the graphic.
    static std::shared_ptr<FloatTween> Fade(Graphic& graphic, float to, float duration);

    // Transforms, from their pose when the tween begins. Bound to the transform's object.
    static std::shared_ptr<Vector3Tween> Move(Transform& transform, Vector3 to, float duration);
    static std::shared_ptr<Vector3Tween> LocalMove(Transform& transform, Vector3 to, float duration);
    static std::shared_ptr<Vector3Tween> Scale(Transform& transform, Vector3 to, float duration);
    static std::shared_ptr<RotationTween> Rotate(Transform& transform, Vector3 eulerTo, float duration,
                                                 RotationTween::Mode mode = RotationTween::Mode::Fast);
    static std::shared_ptr<RotationTween> LocalRotate(Transform& transform, Vector3 eulerTo, float duration,
                                                      RotationTween::Mode mode = RotationTween::Mode::Fast);

    // The position shaken about its pose at the start (world, or local with `local`). Bound to the
    // transform's object.
    static std::shared_ptr<ShakeTween> ShakePosition(Transform& transform, float duration, float strength = 1.0f,
                                                     int vibrato = 10, float randomness = 90.0f, bool fadeOut = true,
                                                     ShakeRandomness randomnessMode = ShakeRandomness::Full,
                                                     bool local = false);

    static std::shared_ptr<Sequence> NewSequence();

    // Adds a tween made elsewhere (a subclass) to the list.
    static void Play(const std::shared_ptr<Tween>& tween);

    // Kills the tweens bound to `target`; returns how many.
    static int Kill(const GameObject& target, bool complete = false);
    static void KillAll(bool complete = false);
    // Running tweens in the list (those inside sequences are not counted).
    static int ActiveCount();

    // One frame of every tween in the list (the resumption-stage hook).
    static void Advance(float scaledDelta, float unscaledDelta);
    // Drops every tween without callbacks (test host).
    static void Reset();
    // Adds the advance to the frame loop's resumption stage (once), after the hooks added before it.
    static void Install();

private:
    static std::vector<std::shared_ptr<Tween>>& List();
};

}  // namespace engine
