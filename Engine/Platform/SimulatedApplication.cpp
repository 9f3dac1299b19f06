/*
 * Records the requested frame rate and the quit request and logs them; neither call changes pacing
 * or ends the process itself.
 */
#include "Engine/Platform/SimulatedApplication.h"

#include "Engine/Core/Log.h"

namespace engine {

void SimulatedApplication::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond;
    Log("Application", "SetTargetFrameRate(" + std::to_string(framesPerSecond) + ")");
}

void SimulatedApplication::Quit() {
    quitRequested_ = true;
    Log("Application", "Quit()");
}

}  // namespace engine
