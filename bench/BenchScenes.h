#pragma once

#include <string_view>

namespace bench {

// Sets the process up the way the runner does, once: types, facilities, a data folder in the temp
// folder and a virtual gamepad.
void SetUpGameOnce();

// Loads a bundled scene after SetUpGameOnce. False when the scene list or the scene does not load.
bool LoadBundledScene(std::string_view name);

}  // namespace bench
