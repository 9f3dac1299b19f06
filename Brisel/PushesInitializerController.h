#pragma once

#include "Engine/Core/Component.h"

namespace Brisel {

// Scene glue kept for the authored scenes that carry it: notifications start through
// PushesController, so this component does nothing.
class PushesInitializerController : public engine::Component {};

}  // namespace Brisel
