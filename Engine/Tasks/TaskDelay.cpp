/*
 * Turns a scaled frame wait into an eagerly started task.
 */
#include "Engine/Tasks/TaskDelay.h"

#include "Engine/Tasks/FrameWait.h"

namespace engine {

Task<void> TaskDelay::Seconds(double seconds, CancellationToken token) { co_await Delay(seconds, token); }

}  // namespace engine
