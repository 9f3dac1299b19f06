#pragma once

#include "Sdk/SdkSettings/BriselSdkController.h"

#include "Engine/Core/TypeRegistry.h"

namespace Brisel::Sdk {

// Sets the app's target frame rate once the SDK is initialised.
class FrameRateController : public BriselSdkController {
public:
    int TargetFrameRate = 120;

    void Init() override;

    static void Reflect(engine::TypeBuilder<FrameRateController>& type);
};

}  // namespace Brisel::Sdk
