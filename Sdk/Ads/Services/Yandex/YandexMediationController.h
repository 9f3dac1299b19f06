#pragma once

#include "Sdk/SdkSettings/BriselSdkController.h"

namespace Brisel::Sdk {

// A vendor start-up that does nothing: the ad mediation starts through the ads service here.
class YandexMediationController : public BriselSdkController {
public:
    void Init() override {}
};

}  // namespace Brisel::Sdk
