/*
 * Puts the shared static clock back to its start values and guards changes to the time scale,
 * which ends up between 0 and MaximumTimeScale.
 */
#include "Engine/Core/Time.h"

#include "Engine/Core/Log.h"

#include <cmath>
#include <string>

namespace engine {

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = smoothDeltaTime_ = 0;
    fixedDeltaTime_ = DefaultFixedDelta;
    maximumDeltaTime_ = DefaultMaximumDelta;
    timeScale_ = 1;
    time_ = unscaledTime_ = realtime_ = 0;
    frameCount_ = 0;
    inFixedStep_ = false;
    targetFrameRate_ = -1;
}

void Time::SetTimeScale(float scale) {
    // NaN must be caught first: it fails both comparisons below and would be stored as the scale.
    if (std::isnan(scale)) {
        LogError("Time", "a time scale that is not a number is refused; it stays " + std::to_string(timeScale_));
        return;
    }
    if (scale > MaximumTimeScale) {
        LogWarning("Time", "time scale " + std::to_string(scale) + " is clamped to " + std::to_string(MaximumTimeScale));
        scale = MaximumTimeScale;
    }
    timeScale_ = scale < 0 ? 0 : scale;
}

}  // namespace engine
