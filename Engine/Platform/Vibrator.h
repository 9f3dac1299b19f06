#pragma once

#include <memory>

namespace engine {

// The device's vibrator. Nothing comes back from it. The only implementation here is
// SimulatedVibrator.
class Vibrator {
public:
    virtual ~Vibrator() = default;

    static Vibrator& Instance();  // a simulator until the app installs one
    static void Install(std::unique_ptr<Vibrator> vibrator);

    virtual void Init() = 0;
    // A single buzz; a duration of 0 or less does nothing (the phone refuses it).
    virtual void VibrateOnce(int milliseconds) = 0;
    // The platform's short preset "peek" pattern.
    virtual void VibratePeek() = 0;
};

}  // namespace engine
