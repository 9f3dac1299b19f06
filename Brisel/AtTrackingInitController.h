#pragma once

#include "Engine/Core/Component.h"

namespace Brisel {

// Scene glue for the tracking-permission request, which this platform never makes: while it
// exists it answers the ads layer's request with nothing.
class AtTrackingInitController : public engine::Component {
public:
    void OnStart() override;
    void OnDestroy() override;

private:
    int token_ = 0;
};

}  // namespace Brisel
