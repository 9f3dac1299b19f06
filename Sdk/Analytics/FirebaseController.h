#pragma once

#include "Sdk/SdkSettings/BriselSdkController.h"

namespace Brisel::Sdk {

// A vendor start-up that does nothing: no analytics package on this system.
class FirebaseController : public BriselSdkController {
public:
    void Init() override {}
};

}  // namespace Brisel::Sdk
