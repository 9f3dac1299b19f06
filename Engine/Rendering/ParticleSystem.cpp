#include "Engine/Rendering/ParticleSystem.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Settings from code are not range-checked on the way in; these keep the counts sane.
float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }
}  // namespace

template <typename Fn>
void ParticleSystem::ForEach(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    // Self first, then the systems below in hierarchy order, inactive ones included.
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& p) { p.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.ClearSelf(); });
}

void ParticleSystem::PlaySelf() {
    if (!playing_) {
        clock_ = 0;
        cycleTime_ = 0;
        pending_ = 0;
        emitted_ = 0;
    } else if (!emitting_) {
        // Emission starts a new cycle; the particles still alive stay.
        cycleTime_ = 0;
        pending_ = 0;
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::StopSelf(StopBehavior behavior) {
    emitting_ = false;
    pending_ = 0;
    if (behavior == StopBehavior::StopEmittingAndClear) {
        ClearSelf();
        playing_ = false;
    } else if (alive_ == 0) {
        playing_ = false;
    }
}

void ParticleSystem::ClearSelf() {
    batches_.clear();
    alive_ = 0;
    // Nothing left and nothing to come: stopped now, not at the next frame.
    if (!emitting_) playing_ = false;
}

void ParticleSystem::Simulate(float delta) {
    if (!playing_) return;
    double dt = NonNegative(delta);
    clock_ += dt;

    // Deaths first, so a particle's last frame is the one its lifetime ends in.
    while (!batches_.empty() && batches_.front().deathTime <= clock_) {
        alive_ -= batches_.front().count;
        batches_.pop_front();
    }

    if (emitting_) {
        double cycle = NonNegative(duration);
        double emitTime = dt;
        bool ends = false;
        if (!loop && cycleTime_ + dt >= cycle) {
            emitTime = std::max(0.0, cycle - cycleTime_);
            ends = true;
        }
        cycleTime_ += dt;
        if (loop && cycle > 0) cycleTime_ = std::fmod(cycleTime_, cycle);
        if (ends) cycleTime_ = cycle;

        if (emissionEnabled) {
            pending_ += emitTime * NonNegative(rateOverTime);
            double whole = std::floor(pending_);
            pending_ -= whole;
            int room = std::max(0, maxParticles - alive_);
            int count = static_cast<int>(std::min<double>(whole, room));
            float lifetime = NonNegative(startLifetime);
            if (count > 0 && lifetime > 0) {
                double death = clock_ + lifetime;
                if (!batches_.empty() && batches_.back().deathTime == death) {
                    batches_.back().count += count;
                } else {
                    batches_.push_back({death, count});
                }
                alive_ += count;
            }
            // A particle with no lifetime is born dead: it counts as emitted only.
            emitted_ += count;
        }
        if (ends) emitting_ = false;
    }
    if (!emitting_ && alive_ == 0) playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnAfterFrame() { Simulate(Time::deltaTime()); }

}  // namespace engine
