#include "Root/Common/SettingsManager.h"

#include "Engine/Core/ResetHooks.h"

#include <algorithm>

// Placeholder until the settings land: in memory only.
namespace Root::Common {

namespace {

struct State {
    float sensitivity = 1.0f;
    float volume = 1.0f;
};

State& S() { return engine::ResettableState<State>(); }

}  // namespace

float SettingsManager::MouseSensitivity() { return S().sensitivity; }
void SettingsManager::SetMouseSensitivity(float value) { S().sensitivity = value; }
float SettingsManager::AudioVolume() { return S().volume; }
void SettingsManager::SetAudioVolume(float value) { S().volume = value; }
void SettingsManager::UpdateMouseSensitivity(float value) {
    S().sensitivity = std::clamp(value, MinMouseSensitivity, MaxMouseSensitivity);
}
void SettingsManager::UpdateAudioVolume(float value) { S().volume = std::clamp(value, 0.0f, 1.0f); }

}  // namespace Root::Common
