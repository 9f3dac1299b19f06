#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <cstdint>
#include <deque>

namespace engine {

// A particle emitter simulated as counts; nothing is drawn. It advances by the scaled frame time in
// the after-frame stage. Particles emitted in one frame share one lifetime, so the state is one
// entry per frame of lifetime, however high the rate.
//
// Playing: from Play until stopped and cleared, or until emission has ended (stop-emitting, or the
// duration of a system that does not loop) and the last particle has died.
class ParticleSystem : public Component {
public:
    // Stored in data as an int: only append.
    enum class StopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

    // Authored
    float duration = 5;            // seconds of one cycle
    bool loop = true;              // cycles without end
    bool playOnAwake = true;       // plays when enabled
    bool emissionEnabled = true;   // off: plays and ages particles but emits none
    float rateOverTime = 10;       // particles per scaled second
    float startLifetime = 5;       // seconds each particle lives
    int maxParticles = 1000;       // alive at once; emission beyond it is dropped

    // Play and stop go to the systems below too unless `withChildren` is false.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    // Kills the particles alive; emission goes on, and a system that no longer emits stops.
    void Clear(bool withChildren = true);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_; }
    int particleCount() const { return alive_; }
    int64_t emittedCount() const { return emitted_; }  // since the last Play from stopped
    float time() const { return static_cast<float>(cycleTime_); }  // seconds into the current cycle

    // Advances by `delta` scaled seconds; the after-frame callback calls it.
    void Simulate(float delta);

    void OnEnable() override;
    void OnAfterFrame() override;

    static void Reflect(TypeBuilder<ParticleSystem>& type) {
        type.Field("duration", &ParticleSystem::duration).Range(0, 1e6);
        type.Field("loop", &ParticleSystem::loop);
        type.Field("playOnAwake", &ParticleSystem::playOnAwake);
        type.Field("emissionEnabled", &ParticleSystem::emissionEnabled);
        type.Field("rateOverTime", &ParticleSystem::rateOverTime).Range(0, 1e6);
        type.Field("startLifetime", &ParticleSystem::startLifetime).Range(0, 1e6);
        type.Field("maxParticles", &ParticleSystem::maxParticles).Range(0, 1e6);
    }

private:
    struct Batch {
        double deathTime;  // on this system's clock
        int count;
    };
    template <typename Fn>
    void ForEach(bool withChildren, Fn fn);
    void PlaySelf();
    void StopSelf(StopBehavior behavior);
    void ClearSelf();

    bool playing_ = false;
    bool emitting_ = false;
    double clock_ = 0;      // scaled seconds simulated since the last Play from stopped
    double cycleTime_ = 0;
    double pending_ = 0;    // fraction of a particle owed to the next frame
    int alive_ = 0;
    int64_t emitted_ = 0;
    std::deque<Batch> batches_;
};

}  // namespace engine
