#pragma once

namespace Root::Common {

// The game layer's two player settings, kept in the progress store: the touch look sensitivity
// and the master audio volume. Loaded at first use.
class SettingsManager {
public:
    static constexpr float MinMouseSensitivity = 0.3f;
    static constexpr float MaxMouseSensitivity = 1.7f;

    static float MouseSensitivity();
    static void SetMouseSensitivity(float value);
    static float AudioVolume();
    static void SetAudioVolume(float value);

    // Clamped, applied and stored.
    static void UpdateMouseSensitivity(float value);
    static void UpdateAudioVolume(float value);
};

}  // namespace Root::Common
