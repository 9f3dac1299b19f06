#pragma once

#include "Sdk/SdkSettings/BriselSdkController.h"

namespace Brisel::Sdk {

// Creates and registers the mediation ads service after start-up; later scenes' controllers find
// it registered and do nothing.
class MediationAdsController : public BriselSdkController {
public:
    void Init() override;

    bool IsAtTrackingPassed() const { return true; }
};

}  // namespace Brisel::Sdk
