/*
 * Holds the two player settings in one process-wide state that is filled from the progress store
 * on first access. Getters, setters and updates all reach it through the same accessor, so none
 * can run before the load. Updates clamp the value, keep it in memory and write it to the store;
 * the volume also goes to the audio listener.
 */
#include "Root/Common/SettingsManager.h"

#include "Sdk/Progress/ProgressManager.h"

#include "Engine/Audio/AudioListener.h"
#include "Engine/Core/ResetHooks.h"

#include <algorithm>

namespace Root::Common {

namespace {

struct State {
    // False in a fresh state, which makes the next access read the store again.
    bool loaded = false;
    float sensitivity = SettingsManager::DefaultMouseSensitivity;
    float volume = SettingsManager::DefaultAudioVolume;
};

float ClampSensitivity(float value) {
    return std::clamp(value, SettingsManager::MinMouseSensitivity, SettingsManager::MaxMouseSensitivity);
}

float ClampVolume(float value) { return std::clamp(value, 0.0f, 1.0f); }

State& S() {
    State& s = engine::ResettableState<State>();
    if (!s.loaded) {
        s.loaded = true;
        s.sensitivity = ClampSensitivity(
            Brisel::Sdk::ProgressManager::GetFloat(SettingsManager::MouseSensitivityKey, SettingsManager::DefaultMouseSensitivity));
        // Clamped on load too: a stored volume outside 0-1 would otherwise show on the slider and
        // stay in memory while the listener clamps it.
        s.volume = ClampVolume(
            Brisel::Sdk::ProgressManager::GetFloat(SettingsManager::AudioVolumeKey, SettingsManager::DefaultAudioVolume));
        // Part of the load, so even a first read of the sensitivity applies the stored volume.
        engine::AudioListener::SetVolume(s.volume);
    }
    return s;
}

}  // namespace

float SettingsManager::MouseSensitivity() { return S().sensitivity; }

void SettingsManager::SetMouseSensitivity(float value) { S().sensitivity = value; }

float SettingsManager::AudioVolume() { return S().volume; }

void SettingsManager::SetAudioVolume(float value) { S().volume = value; }

void SettingsManager::UpdateMouseSensitivity(float value) {
    State& s = S();
    // Stored after clamping, so the store gets the value in use: 2.5 becomes 1.7 and 0.1 becomes
    // 0.3.
    s.sensitivity = ClampSensitivity(value);
    Brisel::Sdk::ProgressManager::SetFloat(MouseSensitivityKey, s.sensitivity);
}

void SettingsManager::UpdateAudioVolume(float value) {
    State& s = S();
    s.volume = ClampVolume(value);
    engine::AudioListener::SetVolume(s.volume);
    Brisel::Sdk::ProgressManager::SetFloat(AudioVolumeKey, s.volume);
}

}  // namespace Root::Common
