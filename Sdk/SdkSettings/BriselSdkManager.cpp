/*
 * Keeps the SDK's start-up state in one object, made on first use and returned to its initial
 * values by a reset hook. Setting the initialised flag does not raise the event: the caller does
 * both, flag first, so that listeners already read the SDK as initialised. The settings are loaded
 * on demand and held once found.
 */
#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"

#include <exception>
#include <string>
#include <utility>

namespace Brisel::Sdk {

namespace {

struct State {
    bool initialized = false;
    engine::Event<> initializedEvent;
    std::shared_ptr<const BriselSdkSettings> settings;
    // Set when the missing settings are logged; only the reset hook clears it.
    bool missingReported = false;
};

State& GetState() {
    static State* state = [] {
        // Never deleted, so the pointer captured by the reset hook stays valid until the process
        // ends.
        auto* s = new State();
        engine::RegisterResetHook([s] {
            s->initialized = false;
            s->initializedEvent.Clear();
            s->settings.reset();
            s->missingReported = false;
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
    if (state.settings) return state.settings;
    std::string error;
    try {
        std::shared_ptr<engine::Asset> asset =
            engine::Assets::Load(SettingsPath, engine::TypeRegistry::Get().Of<BriselSdkSettings>(), error);
        // The cast gives null for a null asset or one of another type; nothing is held then, and
        // the next read loads again.
        state.settings = std::dynamic_pointer_cast<const BriselSdkSettings>(asset);
    } catch (const std::exception& e) {
        // Every SDK service reads the settings: a broken file must not end the process.
        error = std::string(SettingsPath) + ": " + e.what();
    }
    // Asked again on every read (the asset may appear), but told once: telemetry reads it every flush.
    if (!state.settings && !state.missingReported) {
        state.missingReported = true;
        engine::LogError("Brisel", "BriselSdkSettings was not found, you need activate sdk before use! (" +
                                       (error.empty() ? std::string("no asset") : error) + ")");
    }
    return state.settings;
}

// Passing null drops the held settings, so the next SdkSettings call loads the asset again.
void BriselSdkManager::SetSdkSettings(std::shared_ptr<const BriselSdkSettings> settings) {
    GetState().settings = std::move(settings);
}

}  // namespace Brisel::Sdk
