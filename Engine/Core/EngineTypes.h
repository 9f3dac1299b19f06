#pragma once

namespace engine {

// Registers every engine component and asset type that data can name. Called once by the app and
// the test host, before any scene loads.
void RegisterEngineTypes();

}  // namespace engine
