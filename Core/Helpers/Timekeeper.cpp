/*
 * Gives a frame time that ignores the time scale, from the engine's delta or from real-time
 * readings.
 */
#include "Core/Helpers/Timekeeper.h"

#include "Engine/Core/Time.h"

namespace Kestrane::Helpers {

void Timekeeper::UpdateTime() {
    prevRealTime = thisRealTime;
    thisRealTime = static_cast<float>(engine::Time::realtimeSinceStartup());
}

float Timekeeper::deltaTime() const {
    const float scale = engine::Time::timeScale();
    // A delta of 0.008 at scale 0.5 gives 0.016.
    if (scale > 0) return engine::Time::deltaTime() / scale;
    // Scale 0 cannot be divided out, so this measures from the reading before the latest
    // UpdateTime.
    return static_cast<float>(engine::Time::realtimeSinceStartup()) - prevRealTime;
}

}  // namespace Kestrane::Helpers
