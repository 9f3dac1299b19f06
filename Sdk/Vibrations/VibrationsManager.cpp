#include "Sdk/Vibrations/VibrationsManager.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Platform/Vibrator.h"
#include "Engine/Storage/Preferences.h"

namespace Brisel::Sdk {

namespace {

constexpr const char* EnabledKey = "x_vibrations_enabled";

struct State {
    bool loaded = false;
    bool isVibrationsEnable = true;
};

State& GetState() {
    // A new process reads the switch and initialises the vibrator again.
    State& s = engine::ResettableState<State>();
    if (!s.loaded) {
        s.loaded = true;
        s.isVibrationsEnable = engine::Prefs().GetInt(EnabledKey, 1) == 1;
        engine::Vibrator::Instance().Init();
    }
    return s;
}

}  // namespace

bool VibrationsManager::IsVibrationsEnable() { return GetState().isVibrationsEnable; }

void VibrationsManager::Vibrate(VibrationType type) {
    if (!IsVibrationsEnable()) return;
    switch (type) {
        case VibrationType::Strong: engine::Vibrator::Instance().VibratePeek(); break;
        case VibrationType::Week: engine::Vibrator::Instance().VibrateOnce(WeekMilliseconds); break;
        default: break;  // a value from outside the enumeration does nothing
    }
}

void VibrationsManager::VibrateWeek() { Vibrate(VibrationType::Week); }

void VibrationsManager::VibrateStrong() { Vibrate(VibrationType::Strong); }

void VibrationsManager::SetVibrationsEnabled(bool enabled) {
    State& s = GetState();
    engine::Prefs().SetInt(EnabledKey, enabled ? 1 : 0);
    // A failed save is logged by the store; the switch still holds for this process.
    (void)engine::Prefs().Save();
    s.isVibrationsEnable = enabled;
}

}  // namespace Brisel::Sdk
