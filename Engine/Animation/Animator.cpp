/*
 * Runs one state machine per layer of an AnimatorController and turns the active states into
 * callbacks, events and root motion. EvaluateAll takes each active animator through Evaluate,
 * which binds the controller, enters the entry states on first use, advances state times and
 * starts or finishes transitions, and then through ApplyRootMotion, which uses the deltas Evaluate
 * left behind. Bind has to run before params_, layers_ or behaviours_ are indexed, so the public
 * calls that read them go through it first. Callbacks can force states or swap the controller
 * midway, hence the copied lists, re-fetched references and stateGeneration_.
 */
#include "Engine/Animation/Animator.h"

#include "Engine/Animation/IAnimatorMove.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Bounds the event work of one frame when a tiny looping state meets a huge frame time.
constexpr int64_t MaxPassesPerFrame = 64;

// Holds raw pointers that the constructor adds and the destructor removes. The function-local
// static is built on first use, so the list exists however early the first animator is
// constructed.
std::vector<Animator*>& Live() {
    static std::vector<Animator*> list;
    return list;
}

const char* KindName(AnimatorController::ParameterType kind) {
    switch (kind) {
        case AnimatorController::ParameterType::Float: return "Float";
        case AnimatorController::ParameterType::Int: return "Int";
        case AnimatorController::ParameterType::Bool: return "Bool";
        case AnimatorController::ParameterType::Trigger: return "Trigger";
    }
    return "?";
}
}  // namespace

Animator::Animator() { Live().push_back(this); }

Animator::~Animator() {
    auto& list = Live();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Nothing is rebuilt here; the next Bind notices that controller differs from bound_. Passing the
// controller that is already bound leaves states and parameters as they are.
void Animator::SetController(std::shared_ptr<AnimatorController> value) { controller = std::move(value); }

// Brings the per-animator state in line with the public controller field, which can also be
// assigned directly. Returns whether the bound controller can be evaluated; an invalid one is
// still bound, so its parameters can be looked up.
bool Animator::Bind() {
    if (!controller) {
        bound_.reset();
        params_.clear();
        layers_.clear();
        behaviours_.clear();
        return false;
    }
    // Comparing pointers makes repeated calls cheap, which matters because nearly every public
    // call binds first.
    if (bound_ == controller) return bound_->valid();
    bound_ = controller;
    // Makes the next evaluation enter the entry states of the new controller, while the raised
    // generation stops an event loop still running for the old one.
    started_ = false;
    ++stateGeneration_;
    params_.assign(bound_->parameters.size(), {});
    for (size_t i = 0; i < params_.size(); ++i) {
        const auto& p = bound_->parameters[i];
        // A trigger starts unset whatever its default says, so no transition can fire on a trigger
        // nobody has set.
        params_[i] = {p.defaultFloat, p.defaultInt, p.kind == AnimatorController::ParameterType::Trigger ? false : p.defaultBool};
    }
    layers_.assign(bound_->layers.size(), {});
    behaviours_.assign(bound_->layers.size(), {});
    for (size_t l = 0; l < bound_->layers.size(); ++l) {
        const auto& states = bound_->layers[l].states;
        behaviours_[l].resize(states.size());
        // Behaviours are cloned from the asset, so animators sharing one controller do not share
        // the fields of its behaviours.
        for (size_t s = 0; s < states.size(); ++s)
            for (const auto& b : states[s].behaviours)
                if (b.value)
                    if (auto copy = CloneAssetAs<StateMachineBehaviour>(*b.value)) behaviours_[l][s].push_back(std::move(copy));
    }
    return bound_->valid();
}

// ---- Parameters

int Animator::Param(std::string_view name, AnimatorController::ParameterType kind, const char* call) const {
    // Binding from a const call lets parameters be used right after a controller is assigned,
    // before its first evaluation.
    const_cast<Animator*>(this)->Bind();
    int index = bound_ ? bound_->FindParameter(name) : -1;
    std::string problem;
    if (index < 0) {
        problem = "parameter \"" + std::string(name) + "\" does not exist";
    } else {
        auto actual = bound_->parameters[static_cast<size_t>(index)].kind;
        // Bool and Trigger share the b field of ParamValue, so either kind of call is accepted on
        // either kind of parameter.
        bool boolish = (kind == AnimatorController::ParameterType::Bool || kind == AnimatorController::ParameterType::Trigger) &&
                       (actual == AnimatorController::ParameterType::Bool || actual == AnimatorController::ParameterType::Trigger);
        if (actual == kind || boolish) return index;
        problem = "parameter \"" + std::string(name) + "\" is a " + KindName(actual) + ", not a " + KindName(kind);
    }
    // Once per name: games set parameters every frame.
    std::string key = std::string(call) + ":" + std::string(name);
    // The key joins call and name, so SetBool and GetBool on the same missing parameter each warn
    // once. The list belongs to this animator and survives a change of controller.
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        LogWarning("Animator", std::string(call) + ": " + problem + " (" + gameObject().Path() + ")");
    }
    return -1;
}

void Animator::Write(std::string_view name, Variant value) {
    // Reached after Param has accepted the name, so rejected writes are not recorded. Triggers
    // reset by a fired transition do not pass through here either.
    if (paramSink_) paramSink_->push_back({Time::frameCount(), std::string(name), std::move(value)});
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Param(name, AnimatorController::ParameterType::Bool, "SetBool");
    if (i < 0) return;
    params_[static_cast<size_t>(i)].b = value;
    Write(name, value);
}

bool Animator::GetBool(std::string_view name) const {
    int i = Param(name, AnimatorController::ParameterType::Bool, "GetBool");
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = Param(name, AnimatorController::ParameterType::Int, "SetInteger");
    if (i < 0) return;
    params_[static_cast<size_t>(i)].i = value;
    Write(name, value);
}

int Animator::GetInteger(std::string_view name) const {
    int i = Param(name, AnimatorController::ParameterType::Int, "GetInteger");
    return i < 0 ? 0 : params_[static_cast<size_t>(i)].i;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = Param(name, AnimatorController::ParameterType::Float, "SetFloat");
    if (i < 0) return;
    params_[static_cast<size_t>(i)].f = value;
    Write(name, value);
}

float Animator::GetFloat(std::string_view name) const {
    int i = Param(name, AnimatorController::ParameterType::Float, "GetFloat");
    return i < 0 ? 0.0f : params_[static_cast<size_t>(i)].f;
}

void Animator::SetTrigger(std::string_view name) {
    int i = Param(name, AnimatorController::ParameterType::Trigger, "SetTrigger");
    if (i < 0) return;
    params_[static_cast<size_t>(i)].b = true;
    Write(name, true);
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Param(name, AnimatorController::ParameterType::Trigger, "ResetTrigger");
    if (i < 0) return;
    params_[static_cast<size_t>(i)].b = false;
    Write(name, false);
}

bool Animator::HasParameter(std::string_view name) const {
    // Asks the controller directly and not through Param, so probing for an optional parameter
    // logs no warning.
    const_cast<Animator*>(this)->Bind();
    return bound_ && bound_->FindParameter(name) >= 0;
}

// ---- States

int Animator::layerCount() const {
    const_cast<Animator*>(this)->Bind();
    return bound_ ? static_cast<int>(bound_->layers.size()) : 0;
}

// Returns a default info, with valid unset, for a layer or state out of range; callers rely on
// this to pass an index of -1.
AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    AnimatorStateInfo info;
    if (!bound_ || layer < 0 || layer >= static_cast<int>(bound_->layers.size())) return info;
    const auto& l = bound_->layers[static_cast<size_t>(layer)];
    if (state < 0 || state >= static_cast<int>(l.states.size())) return info;
    const auto& s = l.states[static_cast<size_t>(state)];
    info.name = s.name;
    info.fullPath = l.name + "." + s.name;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    // Not wrapped, so looping states count their passes: 3 seconds into a 2 second state gives
    // 1.5. A state without length has no ratio to give and reports 0 when it loops, 1 (finished)
    // when it does not.
    info.normalizedTime = s.length > 0 ? time / s.length : (s.loop ? 0.0f : 1.0f);
    info.valid = true;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const_cast<Animator*>(this)->Bind();
    if (!bound_ || !bound_->valid() || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    // Before the first evaluation no state has been entered yet, so the entry state is reported at
    // time 0.
    if (!started_) return Info(layer, bound_->layers[static_cast<size_t>(layer)].entryIndex, 0);
    return Info(layer, ls.state, ls.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    return Info(layer, ls.next, ls.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    const_cast<Animator*>(this)->Bind();
    return bound_ && layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[static_cast<size_t>(layer)].next >= 0;
}

// The layer is updated before the callbacks run, so a behaviour that queries the animator in
// OnStateEnter already sees the new state. Setting fresh makes events at time 0 fire on the next
// advance.
void Animator::Enter(int layer, int state) {
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    ls.state = state;
    ls.time = 0;
    ls.fresh = true;
    ++stateGeneration_;
    NotifyEnter(layer, state);
}

void Animator::NotifyEnter(int layer, int state) {
    // A copy of the shared pointers, because a callback that leads to a rebind replaces
    // behaviours_ while this loop is still running.
    auto list = behaviours_[static_cast<size_t>(layer)][static_cast<size_t>(state)];
    AnimatorStateInfo info = Info(layer, state, 0);
    for (const auto& b : list)
        Runtime::Get().SafeCall(*this, "OnStateEnter", [&] { b->OnStateEnter(*this, info, layer); });
}

void Animator::Exit(int layer, int state, float time) {
    // A layer that has not entered a state yet holds -1, as when ForceState starts the animator;
    // there is nothing to leave then.
    if (state < 0) return;
    auto list = behaviours_[static_cast<size_t>(layer)][static_cast<size_t>(state)];
    AnimatorStateInfo info = Info(layer, state, time);
    for (const auto& b : list)
        Runtime::Get().SafeCall(*this, "OnStateExit", [&] { b->OnStateExit(*this, info, layer); });
}

// Without a duration the old state is left and the new one entered on the spot. With one, the
// destination becomes next and gets its enter callbacks now, while the old state's exit callbacks
// wait until Evaluate completes the transition.
void Animator::Begin(int layer, int to, float duration) {
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    if (duration <= 0) {
        // Copied first, since Enter and callbacks overwrite the layer.
        int from = ls.state;
        float fromTime = ls.time;
        ++stateGeneration_;
        Exit(layer, from, fromTime);
        Enter(layer, to);
        return;
    }
    ls.next = to;
    ls.nextTime = 0;
    ls.nextFresh = true;
    ls.transitionElapsed = 0;
    ls.transitionDuration = duration;
    ++stateGeneration_;
    NotifyEnter(layer, to);
}

bool Animator::ForceState(std::string_view stateName, int layer) {
    if (!Bind()) {
        LogError("Animator", "ForceState: no usable controller (" + gameObject().Path() + ")");
        return false;
    }
    int index = bound_->FindState(layer, stateName);
    if (index < 0) {
        LogError("Animator", "ForceState: no state \"" + std::string(stateName) + "\" in layer " + std::to_string(layer) +
                                 " (" + gameObject().Path() + ")");
        return false;
    }
    // The forced layer is skipped, so its entry state does not get an enter call followed at once
    // by an exit call.
    if (!started_) Start(layer);
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    // The destination of a running transition has already had its enter callbacks, so it is owed
    // an exit before the current state is left. Clearing next first means those callbacks no
    // longer see a transition.
    if (ls.next >= 0) {
        int next = ls.next;
        ls.next = -1;
        Exit(layer, next, ls.nextTime);
    }
    Begin(layer, index, 0);
    return true;
}

void Animator::Start(int skipLayer) {
    // Set before any state is entered, so an enter callback that calls ForceState does not start
    // the layers a second time.
    started_ = true;
    for (size_t l = 0; l < layers_.size(); ++l) {
        int entry = bound_->layers[l].entryIndex;
        if (entry >= 0 && static_cast<int>(l) != skipLayer) Enter(static_cast<int>(l), entry);
    }
}

// ---- Events

void Animator::FireEvent(std::string_view function, const Variant& argument) {
    // Handlers may add or destroy components, so the list is collected up front and each reference
    // is resolved again just before its call.
    std::vector<Ref<Component>> components;
    for (const auto& c : gameObject().components()) components.emplace_back(c.get());
    bool received = false;
    for (const auto& ref : components) {
        Component* c = ref.Get();
        if (!c || c->IsPendingDestroy() || !TypeRegistry::Get().HasMethod(*c, function)) continue;
        // Counts as received as soon as the method exists. A method that rejects the argument gets
        // its own warning on every event, while a missing receiver is logged once per function
        // name.
        received = true;
        Runtime::Get().SafeCall(*c, "animation event", [&] {
            if (!TypeRegistry::Get().Call(*c, function, argument))
                LogWarning("Animator", "animation event \"" + std::string(function) + "\": " + c->TypeName() +
                                           " does not take its argument (" + gameObject().Path() + ")");
        });
    }
    if (!received) {
        std::string key = "event:" + std::string(function);
        if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
            warned_.push_back(key);
            LogWarning("Animator", "animation event \"" + std::string(function) + "\" has no receiver (" +
                                       gameObject().Path() + ")");
        }
    }
}

// Moves one state forward by delta times its speed and fires the events passed on the way. time
// and fresh refer into layers_, so both are written before the first event; a callback may replace
// layers_, and nothing is stored through them afterwards.
void Animator::AdvanceState(int layer, int state, float& time, bool& fresh, float delta) {
    const auto& s = bound_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    double step = static_cast<double>(delta) * s.speed;
    if (step <= 0) return;  // frozen (time scale 0) or reversed: no time passes forward
    double prev = time;
    double now = prev + step;
    bool inclusive = fresh;
    fresh = false;
    time = static_cast<float>(now);
    if (s.events.empty() || s.length <= 0) return;

    double length = s.length;
    int64_t firstPass = 0, lastPass = 0;
    if (s.loop) {
        // Passes are numbered from the unwrapped time. A state that does not loop stays on pass 0,
        // so its events cannot come round again.
        firstPass = static_cast<int64_t>(std::floor(prev / length));
        lastPass = static_cast<int64_t>(std::floor(now / length));
        // Skips the oldest passes and keeps the latest. With a length of 0.125 and a step from 0
        // to 10 seconds, lastPass is 80 and firstPass moves from 0 to 16. The state's time still
        // advances by the full step.
        if (lastPass - firstPass > MaxPassesPerFrame) firstPass = lastPass - MaxPassesPerFrame;
    }
    uint64_t generation = stateGeneration_;
    for (int64_t pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& e : s.events) {
            // An event beyond the end of the state would otherwise fall into the following pass of
            // a loop.
            if (e.time > s.length) continue;
            double at = static_cast<double>(pass) * length + e.time;
            // The window excludes prev and includes now, so an event on a frame boundary fires
            // once. With length 0.5 and a step from 0.75 to 1.25, an event at 0.25 falls on 0.75
            // in pass 1, which the previous frame handled, and on 1.25 in pass 2, which fires.
            // Just after entry prev itself is included, for events at 0.
            bool after = inclusive ? at >= prev : at > prev;
            if (!after || at > now) continue;
            FireEvent(e.function, e.Argument());
            // A callback that switched states ends this state's events.
            if (stateGeneration_ != generation) return;
        }
    }
}

// Tests the exit time first and then requires every condition to hold. prevTime is the state's
// time before this frame's advance. Parameter indexes are used unchecked because Resolve drops
// transitions whose parameters are unknown.
bool Animator::Passes(const AnimatorController::Transition& tr, int layer, const LayerState& ls, float prevTime) const {
    if (tr.hasExitTime) {
        const auto& s = bound_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
        // Matches the normalized time of Info: a state without length that does not loop counts as
        // finished at 1, and a looping one never reaches an exit time.
        if (s.length <= 0) {
            if (s.loop || tr.exitTime > 1) return false;
        } else {
            double before = prevTime / s.length, now = ls.time / s.length, at = tr.exitTime;
            bool reached;
            if (!s.loop) {
                // Stays true once the time is reached, so conditions that become true later can
                // still release the state.
                reached = now >= at;
            } else if (at < 1) {
                // With an exit time of 0.75, going from 0.5 to 1.0 gives floors of -1 and 0, so it
                // is reached; going on from 1.0 to 1.5 gives 0 and 0, so it is not, until 1.75.
                reached = std::floor(before - at) < std::floor(now - at);  // once per pass
            } else {
                // From 1 upwards the exit time counts whole passes and is crossed once per stay:
                // 2.5 means halfway through the third pass. If the conditions fail in that frame,
                // the chance is gone until the state is entered again.
                reached = before < at && now >= at;
            }
            if (!reached) return false;
        }
    }
    using M = AnimatorController::ConditionMode;
    using P = AnimatorController::ParameterType;
    for (const auto& c : tr.conditions) {
        const ParamValue& v = params_[static_cast<size_t>(c.parameterIndex)];
        P kind = bound_->parameters[static_cast<size_t>(c.parameterIndex)].kind;
        double value = kind == P::Float ? v.f : kind == P::Int ? v.i : (v.b ? 1 : 0);
        bool ok = false;
        switch (c.kind) {
            case M::If: ok = v.b; break;
            case M::IfNot: ok = !v.b; break;
            case M::Greater: ok = value > c.threshold; break;
            case M::Less: ok = value < c.threshold; break;
            // For an Int parameter the threshold loses its fraction before the comparison, so 2.5
            // matches 2; other kinds compare exactly.
            case M::Equals: ok = kind == P::Int ? v.i == static_cast<int>(c.threshold) : value == c.threshold; break;
            case M::NotEqual: ok = kind == P::Int ? v.i != static_cast<int>(c.threshold) : value != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Resets the triggers of the transition that fired and leaves other triggers set for later
// transitions.
void Animator::Consume(const AnimatorController::Transition& tr) {
    for (const auto& c : tr.conditions)
        if (bound_->parameters[static_cast<size_t>(c.parameterIndex)].kind == AnimatorController::ParameterType::Trigger)
            params_[static_cast<size_t>(c.parameterIndex)].b = false;
}

void Animator::Evaluate(float delta) {
    // Cleared before anything can return, so a frame without a usable controller reports no motion
    // instead of repeating the last one.
    deltaPosition_ = Vector3();
    deltaRotation_ = Quaternion::Identity();
    if (!Bind()) return;
    std::shared_ptr<AnimatorController> keep = bound_;  // callbacks may swap the controller
    if (!started_) Start(-1);
    float dt = delta * speed;
    // Measured on the states as they stand at the start of the frame, so a transition fired by
    // this evaluation moves the object from the next frame on.
    if (!layers_.empty() && layers_[0].state >= 0) {
        Vector3 v;
        float turn = 0;
        StateMotion(layers_[0].state, v, turn);
        if (layers_[0].next >= 0 && layers_[0].transitionDuration > 0) {
            Vector3 nv;
            float nturn = 0;
            StateMotion(layers_[0].next, nv, nturn);
            // Blends by elapsed share: 0.1 of 0.4 seconds gives 0.25, so speeds of 2 and 4 blend
            // to 2.5.
            float w = std::clamp(layers_[0].transitionElapsed / layers_[0].transitionDuration, 0.0f, 1.0f);
            v = v + (nv - v) * w;
            turn = turn + (nturn - turn) * w;
        }
        if (dt > 0) {
            // The velocity is relative to the object, so its rotation turns it into world space. A
            // frame with no forward time keeps the zero deltas set above.
            deltaPosition_ = transform().rotation() * (v * dt);
            deltaRotation_ = Quaternion::AngleAxis(turn * dt, Vector3::Up());
        }
    }
    for (size_t l = 0; l < layers_.size() && bound_ == keep; ++l) {
        int layer = static_cast<int>(l);
        // A layer without a usable entry state has nothing to play unless ForceState puts it into
        // one.
        if (layers_[l].state < 0) continue;
        float prev = layers_[l].time;
        {
            LayerState& ls = layers_[l];
            AdvanceState(layer, ls.state, ls.time, ls.fresh, dt);
        }
        if (bound_ != keep) break;
        // Fetched again because event callbacks may have changed the layer; the check above
        // ensures that layers_ still belongs to this controller.
        LayerState& ls = layers_[l];
        if (ls.next >= 0) {
            AdvanceState(layer, ls.next, ls.nextTime, ls.nextFresh, dt);
            if (bound_ != keep) break;
            LayerState& again = layers_[l];
            // An event of the destination may have called ForceState, which ends the transition.
            if (again.next < 0) continue;
            again.transitionElapsed += std::max(0.0f, dt);
            if (again.transitionElapsed >= again.transitionDuration) {
                int from = again.state;
                float fromTime = again.time;
                // The destination keeps the time it gathered while blending, so it carries on
                // without a jump. The layer is fully switched before the exit callbacks run.
                again.state = again.next;
                again.time = again.nextTime;
                again.fresh = again.nextFresh;
                again.next = -1;
                ++stateGeneration_;
                Exit(layer, from, fromTime);
            }
            continue;  // nothing else starts in a frame that runs a transition
        }
        const auto& def = keep->layers[l];
        const AnimatorController::Transition* chosen = nullptr;
        for (const auto& tr : def.anyStateTransitions) {
            // Without this test an any-state transition whose condition stays true would restart
            // its own destination over and over.
            if (!tr.canTransitionToSelf && tr.toIndex == ls.state) continue;
            if (Passes(tr, layer, ls, prev)) {
                chosen = &tr;
                break;
            }
        }
        if (!chosen) {
            for (const auto& tr : def.states[static_cast<size_t>(ls.state)].transitions) {
                if (Passes(tr, layer, ls, prev)) {
                    chosen = &tr;
                    break;
                }
            }
        }
        if (chosen) {
            // Done before Begin, so a trigger set again by an enter or exit callback survives for
            // the next transition.
            Consume(*chosen);
            Begin(layer, chosen->toIndex, chosen->duration);
        }
    }
}

// Reads the base layer only; the other layers contribute no root motion. A state without a clip
// stands still.
void Animator::StateMotion(int state, Vector3& velocity, float& turn) const {
    const auto& s = bound_->layers[0].states[static_cast<size_t>(state)];
    velocity = Vector3();
    turn = 0;
    if (!s.clip) return;
    // The state's speed plays the clip faster, and its motion with it.
    velocity = s.clip->rootVelocity * s.speed;
    turn = s.clip->rootTurnSpeed * s.speed;
}

void Animator::ApplyRootMotion() {
    if (!bound_ || layers_.empty()) return;
    std::vector<Ref<Component>> movers;
    for (const auto& c : gameObject().components())
        if (dynamic_cast<IAnimatorMove*>(c.get())) movers.emplace_back(c.get());
    // Any IAnimatorMove component takes over the movement completely, even with applyRootMotion
    // off; the transform is then left to it.
    if (movers.empty()) {
        if (!applyRootMotion) return;
        // Frames without motion do not write to the transform at all.
        if (!ExactlyEqual(deltaPosition_, Vector3())) transform().SetPosition(rootPosition());
        if (!(deltaRotation_ == Quaternion::Identity())) transform().SetRotation(rootRotation());
        return;
    }
    for (const auto& ref : movers) {
        Component* c = ref.Get();
        if (!c || c->IsPendingDestroy()) continue;
        auto* mover = dynamic_cast<IAnimatorMove*>(c);
        Runtime::Get().SafeCall(*c, "OnAnimatorMove", [mover] { mover->OnAnimatorMove(); });
    }
}

void Animator::EvaluateAll(float delta) {
    // Callbacks may create or destroy animators, which changes Live() during the loop, so it works
    // on a snapshot of references. Animators created meanwhile wait for the next call.
    std::vector<Ref<Component>> animators;
    for (Animator* a : Live()) animators.emplace_back(a);
    for (const auto& ref : animators) {
        auto* a = static_cast<Animator*>(ref.Get());
        if (!a || !a->isActiveAndEnabled() || a->IsPendingDestroy()) continue;
        a->Evaluate(delta);
        // A callback of the evaluation may have destroyed or disabled it.
        if (ref.Get() && a->isActiveAndEnabled()) a->ApplyRootMotion();
    }
}

}  // namespace engine

namespace engine {

Vector3 Animator::deltaPosition() const { return deltaPosition_; }
Quaternion Animator::deltaRotation() const { return deltaRotation_; }
// Adds to the transform as it is now, so reading it after the motion was applied gives a point one
// delta further on.
Vector3 Animator::rootPosition() const { return transform().position() + deltaPosition_; }
// The delta goes on the left because it turns about the world's up axis, not the object's own.
Quaternion Animator::rootRotation() const { return deltaRotation_ * transform().rotation(); }

}  // namespace engine
