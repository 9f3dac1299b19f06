/*
 * Keeps the clock and life cycle that concrete tweens share. Goto is the central step: it turns
 * elapsed time into a loop and a progress, calls Begin once after the delay, applies the eased
 * value, runs on-update and, at the end, Complete. Complete leads on to Finish, which marks the
 * tween killed and runs Ended and on-kill; a sequence's child stops short of Finish so that it can
 * be replayed. Kill enters the same path early.
 */
#include "Engine/Tween/Tween.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace engine {

namespace {
// Float frame deltas summed in double fall a hair short of the float duration (3 × 0.1f < 0.3f):
// 10 µs of slack makes such a frame the completing one.
constexpr double TimeEpsilon = 1e-5;
}  // namespace

Tween::Tween(float durationSeconds) : duration_(durationSeconds) {}

Tween& Tween::SetDelay(float seconds) {
    // Written so that NaN as well as negative values become 0.
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? Endless : loops;
    loopType_ = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    relative_ = relative;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const GameObject& target) {
    hasObjectTarget_ = true;
    targetObject_ = Ref<GameObject>(target);
    return *this;
}

Tween& Tween::SetTarget(const Component& target) {
    hasComponentTarget_ = true;
    targetComponent_ = Ref<Component>(target);
    // The owning object is tracked too, so the tween counts as dead once either of them is gone,
    // and IsTargeting can match the object.
    hasObjectTarget_ = true;
    targetObject_ = Ref<GameObject>(target.gameObject());
    return *this;
}

Tween& Tween::SetLink(std::weak_ptr<const void> owner) {
    // A separate flag is needed because a weak_ptr that was never set also reports expired.
    hasLink_ = true;
    link_ = std::move(owner);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    onKill_ = std::move(callback);
    return *this;
}

double Tween::FullDuration() const {
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    // Delay 0.5 with three loops of 2 s gives 6.5.
    return delay_ + static_cast<double>(std::max(duration_, 0.0f)) * std::max(loops_, 1);
}

bool Tween::IsTargetAlive() const {
    if (hasObjectTarget_ && !targetObject_.IsValid()) return false;
    if (hasComponentTarget_ && !targetComponent_.IsValid()) return false;
    if (hasLink_ && link_.expired()) return false;
    return true;
}

bool Tween::IsTargeting(const GameObject& object) const {
    return hasObjectTarget_ && targetObject_.Get() == &object;
}

bool Tween::IsActive() const { return !killed_ && !completed_ && IsTargetAlive(); }

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (!IsTargetAlive()) {
        killed_ = true;  // silently: the callbacks would reach freed state
        return;
    }
    if (complete && !completed_) {
        if (loops_ < 0) {
            // No last loop to land on: end the current one.
            double local = std::max(0.0, elapsed_ - delay_);
            // With elapsed 5, delay 1 and duration 1.5, 4 / 1.5 = 2.67 gives loop 2. The cap keeps
            // a very long run within int.
            int loop = duration_ > 0 ? static_cast<int>(std::min(local / duration_, 1e9)) : 0;
            // A tween killed during its delay has not captured its start values yet, and Apply
            // needs them.
            if (!begun_) {
                begun_ = true;
                Begin();
            }
            ApplyAt(loop, 1.0f);
            Call(onUpdate_, "on-update");
            Complete();
        } else {
            Goto(FullDuration());
        }
    }
    // Returns at once if Complete has already finished the tween; it does the work for a plain
    // kill and for a sequence's child.
    Finish();
}

void Tween::Goto(double seconds) {
    double previous = elapsed_;
    elapsed_ = seconds;
    if (seconds < 0 || seconds + TimeEpsilon < delay_) {
        // Only a sequence playing backwards comes back before the start: land on the start value.
        if (begun_ && previous + TimeEpsilon >= delay_ && previous > seconds) ApplyAt(0, 0.0f);
        completed_ = false;
        return;
    }
    if (!begun_) {
        begun_ = true;
        Begin();
    }
    double local = seconds - delay_;
    bool finished = false;
    int loop = 0;
    float progress = 1.0f;
    if (duration_ <= 0) {
        finished = true;  // also for endless loops, which would otherwise never end
        // The last loop's index matters for the end value: a yoyo of 2 loops ends on loop 1, back
        // at its start.
        loop = std::max(loops_, 1) - 1;
    } else {
        double loopsDone = (local + TimeEpsilon) / duration_;
        if (loops_ >= 0 && loopsDone >= loops_) {
            finished = true;
            loop = std::max(loops_, 1) - 1;
        } else {
            double whole = std::floor(loopsDone);
            loop = static_cast<int>(std::min(whole, 1e9));
            // For local 3.2 and duration 1.5, whole is 2 and progress is 0.2 / 1.5 = 0.13. The
            // slack can round whole up slightly early, which makes the difference negative; the
            // clamp turns it into 0.
            progress = static_cast<float>(std::clamp((local - whole * duration_) / duration_, 0.0, 1.0));
        }
    }
    // A sequence child past its end has landed already; setting it again would overwrite the
    // children after it.
    if (finished && completed_) return;
    ApplyAt(loop, progress);
    Call(onUpdate_, "on-update");
    if (finished) {
        if (!completed_) Complete();
    } else {
        // Moving back inside its span arms a sequence's child to complete, and fire on-complete,
        // again.
        completed_ = false;
    }
}

void Tween::ApplyAt(int loop, float progress) {
    // A yoyo's odd loops play the forward curve backwards in time.
    bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    // Progress is mirrored before easing, so the return passes through the same values: 0.25 on
    // loop 1 is eased as 0.75.
    float t = backwards ? 1.0f - progress : progress;
    Apply(loop, EaseValue(ease_, t));
}

void Tween::Complete() {
    // Set before the callback, so a Kill(true) made inside on-complete does not complete the tween
    // a second time.
    completed_ = true;
    Call(onComplete_, "on-complete");
    if (!inSequence_) Finish();
}

void Tween::Finish() {
    if (killed_) return;
    // Set first, so a Kill made from Ended or on-kill returns at once and neither runs twice.
    killed_ = true;
    Ended();
    Call(onKill_, "on-kill");
}

void Tween::Call(const std::function<void()>& callback, const char* name) {
    if (!callback) return;
    // Catching here lets the caller carry on: after a throwing on-complete, Complete still goes on
    // to Finish.
    try {
        callback();
    } catch (const std::exception& e) {
        LogException("Tween", std::string(name) + " threw: " + e.what());
    } catch (...) {
        LogException("Tween", std::string(name) + " threw an unknown exception");
    }
}

}  // namespace engine
