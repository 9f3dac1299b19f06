/*
 * Appends accepted vibrations of both kinds to one list, so their order relative to each other is
 * kept, and counts Init calls without requiring one first.
 */
#include "Engine/Platform/SimulatedVibrator.h"

#include "Engine/Core/Log.h"

#include <string>

namespace engine {

void SimulatedVibrator::Init() {
    ++initCount_;
    Log("Vibrator", "Init()");
}

void SimulatedVibrator::VibrateOnce(int milliseconds) {
    // Returns before recording, so an ignored length leaves no entry.
    if (milliseconds <= 0) {
        LogWarning("Vibrator", "VibrateOnce(" + std::to_string(milliseconds) + ") ignored: the length must be positive");
        return;
    }
    buzzes_.push_back(Buzz{false, milliseconds});
    Log("Vibrator", "VibrateOnce(" + std::to_string(milliseconds) + ")");
}

void SimulatedVibrator::VibratePeek() {
    buzzes_.push_back(Buzz{true, 0});
    Log("Vibrator", "VibratePeek()");
}

}  // namespace engine
