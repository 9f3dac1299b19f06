#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Tween/Ease.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Component;
class GameObject;

// One animated value over frame time, driven by the tween list (Tweens) once per frame in the
// resumption stage, after routines. Timing is counted from the first advance after creation: the
// tween completes in the first frame where its elapsed time (after the delay) reaches duration ×
// loops; then the end value is set exactly, on-update runs, then on-complete, then on-kill. A
// duration of 0 or less completes at the next advance. Settings are meant to be made in the frame
// that creates the tween. Main thread only.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    // Restart jumps back to the start; Yoyo plays every other loop backwards; Incremental moves the
    // whole range on by (to − from) each loop.
    enum class LoopType { Restart, Yoyo, Incremental };
    static constexpr int Endless = -1;

    Tween() = default;
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- Settings
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // `loops` whole plays (Endless, or any negative count, for no end).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value counts from the start value instead of being absolute.
    Tween& SetRelative(bool relative = true);
    // Unscaled frame time: the tween keeps running at time scale 0.
    Tween& SetUnscaled(bool unscaled = true);
    // Binds the tween to an object or component: once it is destroyed the tween is killed without
    // any callback, since they would reach freed state.
    Tween& SetTarget(const GameObject& target);
    Tween& SetTarget(const Component& target);
    // The same for state owned outside the object tree (document elements): killed once it expires.
    Tween& SetLink(std::weak_ptr<const void> owner);

    // ---- Callbacks (an exception thrown by one is logged and the tween goes on)
    Tween& OnUpdate(std::function<void()> callback);  // after the value is set, every advance
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);  // after a completion too

    // ---- Control
    // Ends the tween; with `complete`, first sets the end value and runs on-complete. On-kill runs
    // either way. Nothing happens to a tween that has already ended.
    void Kill(bool complete = false);
    // Neither killed nor completed, and its target still alive.
    bool IsActive() const;
    bool IsComplete() const { return completed_; }

    float Delay() const { return delay_; }
    float Duration() const { return duration_; }  // one loop, seconds
    int Loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    Ease ease() const { return ease_; }
    bool IsRelative() const { return relative_; }
    bool IsUnscaled() const { return unscaled_; }
    // Seconds since the first advance, delay included.
    double Elapsed() const { return elapsed_ > 0 ? elapsed_ : 0; }
    // Delay plus every loop; infinity for endless loops.
    double FullDuration() const;
    bool IsTargetAlive() const;
    bool IsTargeting(const GameObject& object) const;

protected:
    explicit Tween(float durationSeconds);
    void SetDuration(float seconds) { duration_ = seconds; }

    // Once, when the delay has passed: captures start values.
    virtual void Begin() {}
    // Sets the value at eased progress `eased` of loop `loop` (0-based).
    virtual void Apply(int /*loop*/, float /*eased*/) {}
    // Once, when the tween is killed (also after its completion), before on-kill.
    virtual void Ended() {}

private:
    friend class Sequence;
    friend class Tweens;

    // Moves to `seconds` since the start (delay included), firing on-update and, when the end is
    // reached the first time, on-complete. A sequence may move its children backwards.
    void Goto(double seconds);
    void ApplyAt(int loop, float progress);
    void Complete();
    void Finish();  // killed: runs on-kill once
    void Call(const std::function<void()>& callback, const char* name);

    float delay_ = 0;
    float duration_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    bool relative_ = false;
    bool unscaled_ = false;

    std::function<void()> onUpdate_, onComplete_, onKill_;

    // Target lifetime.
    bool hasObjectTarget_ = false, hasComponentTarget_ = false, hasLink_ = false;
    Ref<GameObject> targetObject_;
    Ref<Component> targetComponent_;
    std::weak_ptr<const void> link_;

    double elapsed_ = 0;  // a sequence child replaying its timeline starts below 0
    bool begun_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool inSequence_ = false;
};

}  // namespace engine
