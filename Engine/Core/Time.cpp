#include "Engine/Core/Time.h"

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

}  // namespace engine
