#pragma once

namespace Root::Common {

// The game layer's two player settings, kept in the progress store: the touch look sensitivity
// and the master audio volume. Loaded at first use, which also sets the engine's global listener
// volume; every update is clamped, applied and stored.
class SettingsManager {
public:
    static constexpr float MinMouseSensitivity = 0.3f;
    static constexpr float MaxMouseSensitivity = 1.7f;
    static constexpr float DefaultMouseSensitivity = 1.0f;
    static constexpr float DefaultAudioVolume = 1.0f;
    static constexpr const char* MouseSensitivityKey = "mouse_sensitivity";
    static constexpr const char* AudioVolumeKey = "audio_volume";

    static float MouseSensitivity();
    // In memory only; the updates below are the way to change a setting.
    static void SetMouseSensitivity(float value);
    static float AudioVolume();
    static void SetAudioVolume(float value);

    // Clamped, applied and stored.
    static void UpdateMouseSensitivity(float value);
    static void UpdateAudioVolume(float value);
};

}  // namespace Root::Common
