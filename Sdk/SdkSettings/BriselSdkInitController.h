#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Tasks/Task.h"

namespace Brisel::Sdk {

// The services layer's start-up, placed in the first scene: gaming services, the terms step, then
// the initialised event, raised once per run of this component.
class BriselSdkInitController : public engine::Component {
public:
    void OnStart() override;

private:
    static engine::Task<void> StartUpAsync();
};

}  // namespace Brisel::Sdk
