#pragma once

#include "Sdk/SdkSettings/BriselSdkController.h"

#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Brisel::Sdk {

// Starts telemetry after SDK start-up and reports its scene's load and unload, the app's pause
// (with a flush) and its quit (with the final flush).
class MetricsController : public BriselSdkController {
public:
    std::string SceneName;  // set per scene; empty: no scene events

    void Init() override;
    void AfterDestroy() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

    static void Reflect(engine::TypeBuilder<MetricsController>& type);
};

}  // namespace Brisel::Sdk
