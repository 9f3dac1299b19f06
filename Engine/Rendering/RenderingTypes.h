#pragma once

namespace engine {

// Registers the cameras, renderers, materials, lights and post-process types.
void RegisterRenderingTypes();
// Puts the stand-in for drawing (cameras and their post-render hooks) after the after-frame
// callbacks. Safe to call more than once.
void InstallRendering();

}  // namespace engine
