#include "Sdk/Pushes/PushesManager.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Storage/Preferences.h"

#include <optional>
#include <utility>

namespace Brisel::Sdk {

namespace {

struct State {
    std::optional<bool> isPushesEnable;  // read on first use
    std::shared_ptr<std::vector<Push>> allPushes = std::make_shared<std::vector<Push>>();
};

State& GetState() {
    return engine::ResettableState<State>();
}

}  // namespace

bool PushesManager::IsPushesEnable() {
    State& state = GetState();
    if (!state.isPushesEnable) state.isPushesEnable = engine::Prefs().GetInt(EnabledKey, 1) == 1;
    return *state.isPushesEnable;
}

const std::vector<Push>& PushesManager::AllPushes() { return *GetState().allPushes; }

void PushesManager::SetPushes(std::shared_ptr<std::vector<Push>> pushes) {
    State& state = GetState();
    if (!state.allPushes->empty() || !pushes || pushes->empty()) return;
    state.allPushes = std::move(pushes);  // the caller's list itself, not a copy
}

void PushesManager::SetPushesEnabled(bool enabled) {
    engine::Prefs().SetInt(EnabledKey, enabled ? 1 : 0);
    (void)engine::Prefs().Save();  // a failed save logs itself; the switch still applies
    GetState().isPushesEnable = enabled;
}

}  // namespace Brisel::Sdk
