#pragma once

#include "Engine/Platform/WallClock.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Brisel::Sdk {

// One local-notification definition the game registers with PushesManager.
class Push {
public:
    using TimeSpan = engine::WallClock::Ticks;

    std::string Title;
    // Candidate bodies, one drawn each time it is scheduled. None: the definition is skipped (an
    // empty list schedules it without a body).
    std::optional<std::vector<std::string>> Texts;
    TimeSpan FireDelay{};                   // from scheduling to the first delivery
    std::optional<TimeSpan> RepeatDelay;    // none: delivered once
    std::string AndroidSmallIcon;           // platform icon resource names
    std::string AndroidBigIcon;
    // Asked when scheduling; false skips the definition. An empty function counts as true.
    std::function<bool()> Condition = [] { return true; };
};

}  // namespace Brisel::Sdk
