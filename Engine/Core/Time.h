#pragma once

#include <cstdint>

namespace engine {

// Frame time. Scaled values stand still at time scale 0; unscaled ones do not. Inside fixed-step
// callbacks deltaTime is the fixed delta. Written only by the runtime.
class Time {
public:
    static constexpr float DefaultFixedDelta = 0.02f;
    static constexpr float DefaultMaximumDelta = 1.0f / 3.0f;
    // A larger scale would make each frame run thousands of physics steps and stall the game.
    static constexpr float MaximumTimeScale = 100.0f;

    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float smoothDeltaTime() { return smoothDeltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static double time() { return time_; }                  // scaled, since start-up
    static double unscaledTime() { return unscaledTime_; }  // unscaled, since start-up
    static double realtimeSinceStartup() { return realtime_; }
    static int64_t frameCount() { return frameCount_; }
    static bool inFixedStep() { return inFixedStep_; }

    static float timeScale() { return timeScale_; }
    // Clamped to 0..MaximumTimeScale; a scale that is not a number is refused with a logged error.
    static void SetTimeScale(float scale);
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
    // Recorded only: the headless loop runs at whatever rate its host drives it.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    static void Reset();

private:
    friend class Runtime;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float smoothDeltaTime_ = 0;
    static inline float fixedDeltaTime_ = DefaultFixedDelta;
    static inline float maximumDeltaTime_ = DefaultMaximumDelta;
    static inline float timeScale_ = 1;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double realtime_ = 0;
    static inline int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
    static inline int targetFrameRate_ = -1;
};

}  // namespace engine
