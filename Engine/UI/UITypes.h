#pragma once

namespace engine {

// Registers the canvas UI's components, records and assets.
void RegisterUITypes();
// Adds the UI's frame hooks: cross-fades in the resumption stage, layout after the frame callbacks.
// Safe to call twice.
void InstallUI();

}  // namespace engine
