#pragma once

#include "Sdk/Pushes/Push.h"

#include <memory>
#include <vector>

namespace Brisel::Sdk {

// The notification definitions of the process and the player's switch for them. The schedule
// itself is made by PushesController at each scene start.
class PushesManager {
public:
    static constexpr const char* EnabledKey = "x_pushes_enabled";

    // Read from the store when first asked; a new player has notifications on.
    static bool IsPushesEnable();
    static const std::vector<Push>& AllPushes();

    // Takes the list only while none is held and the list is not empty; the first one stays.
    static void SetPushes(std::shared_ptr<std::vector<Push>> pushes);
    // Stores the switch at once (saved); the schedule follows at the controller's next start.
    static void SetPushesEnabled(bool enabled);
};

}  // namespace Brisel::Sdk
