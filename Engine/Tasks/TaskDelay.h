#pragma once

#include "Engine/Tasks/CancellationToken.h"
#include "Engine/Tasks/Task.h"

namespace engine {

// Frame-time waits as tasks, for code that also sees the routine waits (whose NextFrame clashes
// with the task wait of that name, so the two headers cannot meet in one file).
class TaskDelay {
public:
    // Scaled seconds, as Delay: stands still at time scale 0.
    static Task<void> Seconds(double seconds, CancellationToken token = {});
};

}  // namespace engine
