#pragma once

#include "Sdk/SdkSettings/BriselSdkSettings.h"

#include "Engine/Core/Event.h"

#include <memory>

namespace Brisel::Sdk {

// The services layer's start-up state for the process: whether start-up has finished, the event
// raised when it does, and the settings asset.
class BriselSdkManager {
public:
    static bool IsInitialized();
    static void SetIsInitialized(bool initialized);

    // Listeners run one after the other in the order they subscribed.
    static engine::Event<>& InitializedEvent();

    // Loaded from "BriselSdkSettings" on first read and held. None while the asset is missing or does
    // not read; the first such read logs the reason.
    static std::shared_ptr<const BriselSdkSettings> SdkSettings();
    static void SetSdkSettings(std::shared_ptr<const BriselSdkSettings> settings);

    static constexpr const char* SettingsPath = "BriselSdkSettings";
};

}  // namespace Brisel::Sdk
