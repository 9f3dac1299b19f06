#pragma once

#include "Sdk/SdkSettings/BriselSdkController.h"

namespace Brisel::Sdk {

// Reports every logged exception as the telemetry event "GlobalException".
class GlobalExceptionController : public BriselSdkController {
public:
    void Init() override;
    void AfterDestroy() override;

private:
    void Unsubscribe();

    int listenerToken_ = 0;
};

}  // namespace Brisel::Sdk
