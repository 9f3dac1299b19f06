#pragma once

#include "Sdk/SdkSettings/BriselSdkController.h"

namespace Brisel::Sdk {

// A vendor start-up that does nothing: no social package on this system.
class FacebookInitController : public BriselSdkController {
public:
    void Init() override {}
};

}  // namespace Brisel::Sdk
