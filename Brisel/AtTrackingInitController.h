#pragma once

#include "Engine/Core/Component.h"

namespace Brisel {

// Scene glue for the tracking-permission request, which this platform never makes.
class AtTrackingInitController : public engine::Component {};

}  // namespace Brisel
