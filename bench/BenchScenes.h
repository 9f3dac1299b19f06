#pragma once

#include <string_view>

namespace bench {

// Loads a bundled scene the way the runner does (types, facilities, data folder and a virtual
// gamepad set up once). False when the scene list or the scene does not load.
bool LoadBundledScene(std::string_view name);

}  // namespace bench
