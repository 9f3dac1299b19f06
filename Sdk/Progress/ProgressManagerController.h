#pragma once

#include "Sdk/SdkSettings/BriselSdkController.h"

#include "Engine/Core/TypeRegistry.h"

namespace Brisel::Sdk {

// Saves the preference store every few seconds of scaled play and when the app goes to the
// background, once the SDK is initialised.
class ProgressManagerController : public BriselSdkController {
public:
    float SaveIntervalInSeconds = 3.0f;  // scaled seconds between periodic saves

    void Init() override;
    void OnFrame() override;
    void OnPause(bool paused) override;

    static void Reflect(engine::TypeBuilder<ProgressManagerController>& type);

private:
    float _timeFromLastSave = 0.0f;
    bool _timerEnable = false;
};

}  // namespace Brisel::Sdk
