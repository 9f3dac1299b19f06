#pragma once

namespace Brisel::Sdk {

// The vibration facade over the device's vibrator, with an on/off switch kept in the preference
// store ("x_vibrations_enabled"; on for a new player), read on first use and saved on each change.
class VibrationsManager {
public:
    // Values fixed as the platform facade's callers know them: append only.
    enum class VibrationType {
        Week = 0,  // the light one
        Strong = 1,
    };

    // A one-shot buzz of this length is the light vibration.
    static constexpr int WeekMilliseconds = 30;

    static bool IsVibrationsEnable();
    static void Vibrate(VibrationType type);
    static void VibrateWeek();
    static void VibrateStrong();
    static void SetVibrationsEnabled(bool enabled);
};

}  // namespace Brisel::Sdk
