/*
 * Keeps one process-wide list of shared tweens and steps it once per frame. The factory calls
 * build a tween, tie it to a graphic or object where one is given, and hand it to Play, the one
 * place that appends to the list. Advance walks a snapshot of that list, moves each tween by the
 * frame's time and then sweeps out those marked as killed or taken into a sequence. Kill only
 * marks tweens, so they stay listed until the next Advance or KillAll. Install must have run for
 * the frame loop to drive any of this.
 */
#include "Engine/Tween/Tweens.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/Graphic.h"

#include <algorithm>
#include <exception>
#include <string>

namespace engine {

std::vector<std::shared_ptr<Tween>>& Tweens::List() {
    static std::vector<std::shared_ptr<Tween>> list;
    return list;
}

void Tweens::Play(const std::shared_ptr<Tween>& tween) {
    // Null, killed and sequenced tweens are dropped silently. The search keeps a tween from being
    // listed twice, which would advance it twice per frame.
    if (!tween || tween->inSequence_ || tween->killed_) return;
    auto& list = List();
    if (std::find(list.begin(), list.end(), tween) == list.end()) list.push_back(tween);
}

std::shared_ptr<FloatTween> Tweens::To(float from, float to, float duration, std::function<void(float)> setter) {
    auto t = std::make_shared<FloatTween>(from, to, duration, std::move(setter));
    Play(t);
    return t;
}

std::shared_ptr<FloatTween> Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                                       float duration) {
    auto t = std::make_shared<FloatTween>(std::move(getter), std::move(setter), to, duration);
    Play(t);
    return t;
}

std::shared_ptr<FloatTween> Tweens::Fade(Graphic& graphic, float to, float duration) {
    Graphic* g = &graphic;  // only used while the bound graphic lives
    // To has already listed the tween when the target is bound below. That order works because the
    // first step can only come from a later Advance.
    auto t = To([g] { return g->color.a; }, [g](float a) { g->SetAlpha(a); }, to, duration);
    t->SetTarget(graphic);
    return t;
}

namespace {
// Builds and binds the tween but does not list it; each caller passes it to Play. The two function
// pointers choose which part of the pose is read and written, so the callers' lambdas must not
// capture anything.
std::shared_ptr<Vector3Tween> TransformTween(Transform& transform, Vector3 to, float duration,
                                             Vector3 (*get)(const Transform&), void (*set)(Transform&, Vector3)) {
    Transform* tr = &transform;  // only used while the bound object lives
    auto t = std::make_shared<Vector3Tween>([tr, get] { return get(*tr); }, [tr, set](Vector3 v) { set(*tr, v); }, to,
                                            duration);
    // The binding lets Advance drop the tween through IsTargetAlive before the raw pointer above
    // is used again.
    t->SetTarget(transform.gameObject());
    return t;
}
}  // namespace

std::shared_ptr<Vector3Tween> Tweens::Move(Transform& transform, Vector3 to, float duration) {
    auto t = TransformTween(
        transform, to, duration, [](const Transform& tr) { return tr.position(); },
        [](Transform& tr, Vector3 v) { tr.SetPosition(v); });
    Play(t);
    return t;
}

std::shared_ptr<Vector3Tween> Tweens::LocalMove(Transform& transform, Vector3 to, float duration) {
    auto t = TransformTween(
        transform, to, duration, [](const Transform& tr) { return tr.localPosition(); },
        [](Transform& tr, Vector3 v) { tr.SetLocalPosition(v); });
    Play(t);
    return t;
}

std::shared_ptr<Vector3Tween> Tweens::Scale(Transform& transform, Vector3 to, float duration) {
    auto t = TransformTween(
        transform, to, duration, [](const Transform& tr) { return tr.localScale(); },
        [](Transform& tr, Vector3 v) { tr.SetLocalScale(v); });
    Play(t);
    return t;
}

std::shared_ptr<RotationTween> Tweens::Rotate(Transform& transform, Vector3 eulerTo, float duration,
                                              RotationTween::Mode mode) {
    // The final false is what separates this from LocalRotate, which passes true.
    auto t = std::make_shared<RotationTween>(transform, eulerTo, duration, mode, false);
    Play(t);
    return t;
}

std::shared_ptr<RotationTween> Tweens::LocalRotate(Transform& transform, Vector3 eulerTo, float duration,
                                                   RotationTween::Mode mode) {
    auto t = std::make_shared<RotationTween>(transform, eulerTo, duration, mode, true);
    Play(t);
    return t;
}

std::shared_ptr<ShakeTween> Tweens::ShakePosition(Transform& transform, float duration, float strength, int vibrato,
                                                  float randomness, bool fadeOut, ShakeRandomness randomnessMode,
                                                  bool local) {
    auto tween = std::make_shared<ShakeTween>(transform, duration, strength, vibrato, randomness, fadeOut,
                                              randomnessMode, local);
    Play(tween);
    return tween;
}

std::shared_ptr<Sequence> Tweens::NewSequence() {
    auto s = std::make_shared<Sequence>();
    Play(s);
    return s;
}

int Tweens::Kill(const GameObject& target, bool complete) {
    // Copy: a kill callback may start or kill other tweens.
    std::vector<std::shared_ptr<Tween>> run = List();
    int n = 0;
    // The flags are read at each turn, so a tween that an earlier callback killed is not counted
    // again. Members of a sequence are skipped and have to be ended through the sequence.
    for (auto& t : run)
        if (!t->killed_ && !t->inSequence_ && t->IsTargeting(target)) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

void Tweens::KillAll(bool complete) {
    std::vector<std::shared_ptr<Tween>> run = List();
    // Tweens started by a kill callback are not in the snapshot, so they survive this call and
    // stay in the list.
    for (auto& t : run)
        if (!t->inSequence_) t->Kill(complete);
    std::erase_if(List(), [](const auto& t) { return t->killed_; });
}

int Tweens::ActiveCount() {
    int n = 0;
    for (const auto& t : List())
        if (!t->inSequence_ && t->IsActive()) ++n;
    return n;
}

void Tweens::Advance(float scaledDelta, float unscaledDelta) {
    // Copy: callbacks may start tweens, which take their first step next frame.
    std::vector<std::shared_ptr<Tween>> run = List();
    // The snapshot's shared pointers keep each tween alive while its own callbacks run, even if
    // one of them empties the list.
    for (auto& t : run) {
        // Checked here as well as in the final sweep, because an earlier tween's callback may have
        // killed or sequenced this one during the same pass.
        if (t->killed_ || t->inSequence_) continue;
        if (!t->IsTargetAlive()) {
            t->killed_ = true;  // silently: the callbacks would reach freed state
            continue;
        }
        try {
            // Goto takes an absolute time. At time scale 0 with 0.02 s of real time, a tween at
            // 0.5 stays at 0.5, while an unscaled one goes to 0.52.
            t->Goto(t->elapsed_ + (t->unscaled_ ? unscaledDelta : scaledDelta));
        } catch (const std::exception& e) {
            // A throwing setter would throw every frame: the tween ends here.
            LogException("Tween", std::string("a tween's value setter threw: ") + e.what());
            t->killed_ = true;
        } catch (...) {
            LogException("Tween", "a tween's value setter threw an unknown exception");
            t->killed_ = true;
        }
    }
    // A tween listed by Play and later added to a sequence leaves the list here.
    std::erase_if(List(), [](const auto& t) { return t->killed_ || t->inSequence_; });
}

// Leaves killed_ untouched, so a tween that a caller still holds can be given to Play again.
void Tweens::Reset() { List().clear(); }

void Tweens::Install() {
    // A second hook would advance every tween twice per frame.
    static bool installed = false;
    if (installed) return;
    installed = true;
    Runtime::Get().AddHook(Stage::Resume, [] { Advance(Time::deltaTime(), Time::unscaledDeltaTime()); });
}

}  // namespace engine
