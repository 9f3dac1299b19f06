/*
 * Plays named clips on a game object: it moves their time, fires the events passed on the way and
 * writes the sampled curves to the transform. EvaluateAll goes through the shared list of live
 * players and calls Evaluate, which runs Advance on the playing states, counts down fades and then
 * applies the poses in start order. Play, CrossFade and Stop only change states through Start and
 * Halt, so their effect on the pose shows at the next Evaluate. The state list is built on first
 * use, which is why the entry points reach Build directly or through Find.
 */
#include "Engine/Animation/Animation.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

namespace {
// Bounds the event work of one frame when a tiny looping clip meets a huge frame time.
constexpr int64_t MaxPassesPerFrame = 64;

std::vector<Animation*>& Live() {
    // Created on first use, so a player constructed during static initialisation still finds a
    // list.
    static std::vector<Animation*> list;
    return list;
}
}  // namespace

Animation::Animation() { Live().push_back(this); }

Animation::~Animation() {
    auto& list = Live();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Animation::Build() {
    if (built_) return;
    // Set before the loop because AddClip calls Build again; the flag ends that recursion.
    built_ = true;
    for (const NamedClip& c : clips) {
        if (!c.clip) continue;
        AddClip(c.clip, c.name);
    }
    if (clip) {
        // Compared by clip, not by name: a default clip listed under another name is not added
        // twice.
        bool listed = std::any_of(states_.begin(), states_.end(), [&](const auto& s) { return s->clip() == clip; });
        if (!listed) AddClip(clip, {});
    }
}

void Animation::AddClip(std::shared_ptr<AnimationClip> newClip, std::string name) {
    // The authored clips go in first, so a clip added by code under the same name replaces the
    // authored one and not the other way round.
    Build();
    if (!newClip) {
        LogError("Animation", "AddClip: no clip for \"" + name + "\" (" + gameObject().Path() + ")");
        return;
    }
    if (name.empty()) name = newClip->assetName().empty() ? "default" : newClip->assetName();
    if (AnimationState* existing = Find(name)) {
        // Same name again: the new clip replaces the old one, which stops.
        Halt(*existing);
        existing->clip_ = std::move(newClip);
        existing->wrapMode = existing->clip_->wrapMode;
        return;
    }
    auto state = std::make_unique<AnimationState>(name, std::move(newClip));
    state->wrapMode = state->clip()->wrapMode;
    states_.push_back(std::move(state));
}

int Animation::GetClipCount() {
    Build();
    return static_cast<int>(states_.size());
}

void Animation::SetWrapMode(WrapMode mode) {
    Build();
    wrapMode = mode;
    // Clips added later take their own asset's mode instead.
    for (auto& s : states_) s->wrapMode = mode;
}

AnimationState* Animation::Find(std::string_view name) {
    Build();
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

AnimationState* Animation::GetState(std::string_view name) { return Named(name, "GetState"); }
AnimationState* Animation::operator[](std::string_view name) { return Named(name, "GetState"); }

void Animation::WarnOnce(const std::string& key, const std::string& text) {
    // Once per problem: games call these every frame.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    LogError("Animation", text + " (" + gameObject().Path() + ")");
}

AnimationState* Animation::Named(std::string_view name, const char* call) {
    AnimationState* s = Find(name);
    // The key joins call and name, so a missing "run" is logged once for Play and once more for
    // Stop.
    if (!s) WarnOnce(std::string(call) + ":" + std::string(name), std::string(call) + ": no clip \"" + std::string(name) + "\"");
    return s;
}

// The state's mode wins, then the player's, and Once is the last resort, so the result is never
// Default.
WrapMode Animation::ModeOf(const AnimationState& state) const {
    if (state.wrapMode != WrapMode::Default) return state.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return WrapMode::Once;
}

void Animation::Start(AnimationState& state) {
    // A clip already playing keeps its time and generation, yet its fade-out is cancelled and it
    // becomes the newest, so its pose wins.
    if (!state.playing_) {
        state.playing_ = true;
        state.time_ = 0;
        state.fresh_ = true;
        ++state.generation_;
    }
    state.fadeOutLeft_ = -1;
    state.order_ = ++startCounter_;
}

void Animation::Halt(AnimationState& state) {
    // A state already at rest at 0 keeps its generation, so a redundant stop does not look like a
    // change to Advance.
    if (state.playing_ || state.time_ != 0) ++state.generation_;
    state.playing_ = false;
    state.time_ = 0;
    state.fresh_ = false;
    state.fadeOutLeft_ = -1;
}

bool Animation::Play() {
    Build();
    if (!clip) {
        WarnOnce("Play:", "Play: no default clip");
        return false;
    }
    for (auto& s : states_)
        if (s->clip() == clip) return Play(s->name());
    return false;
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = Named(name, "Play");
    if (!target) return false;
    for (auto& s : states_)
        if (s.get() != target) Halt(*s);
    Start(*target);
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    // Written as a negation so that NaN is caught too; zero, negative and infinite lengths also
    // switch at once.
    if (!(fadeLength > 0) || !std::isfinite(fadeLength)) {
        Play(name);
        return;
    }
    AnimationState* target = Named(name, "CrossFade");
    if (!target) return;
    for (auto& s : states_) {
        if (s.get() == target || !s->playing_) continue;
        // A fade under way is only ever shortened: with 0.1 s left a new 0.3 s fade keeps 0.1,
        // with 0.5 s left it drops to 0.3.
        if (s->fadeOutLeft_ < 0 || s->fadeOutLeft_ > fadeLength) s->fadeOutLeft_ = fadeLength;
    }
    Start(*target);
}

void Animation::Stop() {
    Build();
    for (auto& s : states_) Halt(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = Named(name, "Stop")) Halt(*s);
}

bool Animation::IsPlaying(std::string_view name) {
    // Uses Find rather than Named, so asking about an unknown name is just false and logs nothing.
    AnimationState* s = Find(name);
    return s && s->playing_;
}

bool Animation::isPlaying() {
    Build();
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playing_; });
}

void Animation::OnStart() {
    // A clip started before this call is left playing, as Play would halt it.
    if (playAutomatically && clip && !isPlaying()) Play();
}

// ---- Evaluation

void Animation::FireEvent(const AnimationEvent& event) {
    // References are collected first because a handler may add or destroy components while the
    // event goes out; each is checked again before its call.
    std::vector<Ref<Component>> components;
    for (const auto& c : gameObject().components()) components.emplace_back(c.get());
    bool received = false;
    for (const auto& ref : components) {
        Component* c = ref.Get();
        if (!c || c->IsPendingDestroy() || !TypeRegistry::Get().HasMethod(*c, event.function)) continue;
        received = true;
        Runtime::Get().SafeCall(*c, "animation event", [&] {
            if (!TypeRegistry::Get().Call(*c, event.function, event.Argument()))
                LogWarning("Animation", "animation event \"" + event.function + "\": " + c->TypeName() +
                                            " does not take its argument (" + gameObject().Path() + ")");
        });
    }
    if (!received) WarnOnce("event:" + event.function, "animation event \"" + event.function + "\" has no receiver");
}

bool Animation::Advance(AnimationState& state, float delta, float& sampleTime) {
    // A callback can replace the state's clip, so this reference holds only because Evaluate keeps
    // a shared pointer to it.
    const AnimationClip& c = *state.clip();
    const uint64_t generation = state.generation_;
    const WrapMode mode = ModeOf(state);
    const double length = c.length;
    double step = static_cast<double>(delta) * state.speed;
    if (!std::isfinite(step)) {
        WarnOnce("speed:" + state.name(), "clip \"" + state.name() + "\" has a speed that is not a number");
        // Treated as a pause, since a NaN or infinite step would stay in time_ on later frames.
        step = 0;
    }
    const double prev = state.time_;
    const double now = prev + step;
    const bool inclusive = state.fresh_;
    // A zero step leaves the flag set, so an event at the start time still waits for the first
    // real move.
    if (step != 0) state.fresh_ = false;
    state.time_ = now;

    if (step > 0 && !c.events.empty()) {
        // Events in time order; a ping-pong pass that runs back meets them in reverse.
        std::vector<size_t> order(c.events.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return c.events[a].time < c.events[b].time; });
        bool repeats = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && length > 0;
        int64_t firstPass = 0, lastPass = 0;
        if (repeats) {
            // Passes are counted from the unwrapped time. With length 2, a loop going from 1.5 to
            // 4.5 covers passes 0 to 2, and an event at 0.5 falls due at 2.5 and 4.5.
            firstPass = static_cast<int64_t>(std::floor(prev / length));
            lastPass = static_cast<int64_t>(std::floor(now / length));
            // Only the latest passes are kept: going from pass 0 to 1000, the loop starts at 936.
            if (lastPass - firstPass > MaxPassesPerFrame) firstPass = lastPass - MaxPassesPerFrame;
        }
        for (int64_t pass = firstPass; pass <= lastPass; ++pass) {
            bool backwards = mode == WrapMode::PingPong && (pass % 2) != 0;
            for (size_t k = 0; k < order.size(); ++k) {
                const AnimationEvent& e = c.events[order[backwards ? order.size() - 1 - k : k]];
                if (e.time > length) continue;
                double at = static_cast<double>(pass) * length + (backwards ? length - e.time : e.time);
                // The window is open at prev and closed at now, so an event on a frame boundary
                // fires in one frame, not two. A fresh state includes prev, which lets an event at
                // time 0 fire.
                bool after = inclusive ? at >= prev : at > prev;
                if (!after || at > now) continue;
                FireEvent(e);
                // A handler halted, restarted or moved the state, so the rest of this step no
                // longer applies to it.
                if (state.generation_ != generation) return false;
            }
        }
    }

    // Where the pose is taken, and whether a once clip has ended.
    bool ends = false;
    double t = now;
    switch (mode) {
        case WrapMode::Loop:
            // Rounding down keeps reverse play in range: now -0.5 with length 2 gives 1.5.
            t = length > 0 ? now - std::floor(now / length) * length : 0;
            break;
        case WrapMode::PingPong:
            if (length > 0) {
                // A full cycle is twice the length: with length 2, now 7 gives m 3 and t 1, on the
                // way back.
                double m = now - std::floor(now / (2 * length)) * (2 * length);
                t = m <= length ? m : 2 * length - m;
            } else {
                t = 0;
            }
            break;
        case WrapMode::ClampForever:
            t = std::clamp(now, 0.0, std::max(0.0, length));
            break;
        case WrapMode::Default:
        case WrapMode::Once:
            t = std::clamp(now, 0.0, std::max(0.0, length));
            // A zero step ends nothing, so a paused clip sitting at its end stays playing.
            ends = (step > 0 && now >= length) || (step < 0 && now <= 0);
            break;
    }
    sampleTime = static_cast<float>(t);
    // Halt resets time_, but sampleTime is already set, so the final pose is still applied this
    // frame.
    if (ends) Halt(state);
    return true;
}

void Animation::ApplyPose(const AnimationClip& c, float time) {
    Transform& tr = transform();
    // A part without keys gives no value and stays as an older clip or other code left it.
    if (auto p = AnimationClip::Sample(c.localPosition, time)) tr.SetLocalPosition(*p);
    if (auto e = AnimationClip::Sample(c.localEulerAngles, time)) tr.SetLocalEulerAngles(*e);
    if (auto s = AnimationClip::Sample(c.localScale, time)) tr.SetLocalScale(*s);
}

void Animation::Evaluate(float delta) {
    Build();
    struct Pose {
        uint64_t order;
        std::shared_ptr<AnimationClip> clip;
        float time;
    };
    std::vector<Pose> poses;
    // By index: callbacks may add clips, which go to the end and start advancing next frame.
    const size_t count = states_.size();
    for (size_t i = 0; i < count; ++i) {
        AnimationState& s = *states_[i];
        if (!s.playing_) continue;
        std::shared_ptr<AnimationClip> keep = s.clip();  // a callback may replace the clip
        // Read before Advance, as a callback may start this clip again and change it.
        uint64_t order = s.order_;
        float sampleTime = 0;
        if (!Advance(s, delta, sampleTime)) continue;
        if (keep->HasCurves()) poses.push_back({order, keep, sampleTime});
        // The pose is queued before the countdown, so a clip stopped by its fade still poses in
        // that frame.
        if (s.playing_ && s.fadeOutLeft_ >= 0) {
            s.fadeOutLeft_ -= std::max(0.0f, delta);
            if (s.fadeOutLeft_ <= 0) Halt(s);
        }
    }
    // Oldest first, so the newest clip writes last and wins for the parts it has curves for.
    std::sort(poses.begin(), poses.end(), [](const Pose& a, const Pose& b) { return a.order < b.order; });
    for (const Pose& p : poses) ApplyPose(*p.clip, p.time);
}

void Animation::EvaluateAll(float delta) {
    // A copy, because callbacks may create players, and growing the live list would invalidate the
    // iteration.
    std::vector<Animation*> players = Live();
    // Destruction waits for the end of the frame, so every player in the copy outlives the loop.
    for (Animation* a : players)
        if (a->isActiveAndEnabled() && !a->IsPendingDestroy()) a->Evaluate(delta);
}

}  // namespace engine
