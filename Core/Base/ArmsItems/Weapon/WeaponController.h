#pragma once

#include "Core/Base/ArmsItems/SwitcherBehaviour.h"

namespace Vorlun::Player {

// Firearms and the stun gun; the scroll input brings only these back to the hands.
class WeaponController : public Systems::SwitcherBehaviour {};

}  // namespace Vorlun::Player
