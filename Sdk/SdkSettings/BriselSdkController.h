#pragma once

#include "Engine/Core/Component.h"

#include <string>

namespace Brisel::Sdk {

// Base of every services component that must wait for start-up: Init runs when the SDK becomes
// initialised, or during the component's start when it already is.
class BriselSdkController : public engine::Component {
public:
    void OnStart() override;
    void OnDestroy() override;

    // Runs at the end of the component's start.
    virtual void AfterStart() {}
    // The service's start.
    virtual void Init() = 0;
    // Runs when the component is destroyed, whether or not the SDK was initialised.
    virtual void AfterDestroy() {}

    // "object name (type)", as failure reports name the component.
    std::string Describe() const;

private:
    void InitFromEvent();
    void ReportFailure(const std::string& message);

    int initToken_ = 0;
};

}  // namespace Brisel::Sdk
