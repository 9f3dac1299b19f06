#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"

#include <utility>

namespace Brisel::Sdk {

namespace {

struct State {
    bool initialized = false;
    engine::Event<> initializedEvent;
    std::shared_ptr<const BriselSdkSettings> settings;
};

State& GetState() {
    static State* state = [] {
        auto* s = new State();
        engine::RegisterResetHook([s] {
            s->initialized = false;
            s->initializedEvent.Clear();
            s->settings.reset();
        });
        return s;
    }();
    return *state;
}

}  // namespace

bool BriselSdkManager::IsInitialized() { return GetState().initialized; }

void BriselSdkManager::SetIsInitialized(bool initialized) { GetState().initialized = initialized; }

engine::Event<>& BriselSdkManager::InitializedEvent() { return GetState().initializedEvent; }

std::shared_ptr<const BriselSdkSettings> BriselSdkManager::SdkSettings() {
    State& state = GetState();
    if (!state.settings) state.settings = engine::Assets::Load<BriselSdkSettings>(SettingsPath);
    if (!state.settings) engine::LogError("Brisel", "BriselSdkSettings was not found, you need activate sdk before use!");
    return state.settings;
}

void BriselSdkManager::SetSdkSettings(std::shared_ptr<const BriselSdkSettings> settings) {
    GetState().settings = std::move(settings);
}

}  // namespace Brisel::Sdk
