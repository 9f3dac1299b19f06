#pragma once

// The look's helpers, the arms sway, the breathing, the camera shake and the scare effects, with
// the stand-ins of the touch look stick, the options and the flashlight that they call.
void RegisterPlayerLookTypes();
