#pragma once

namespace engine {

// Registers the cameras, renderers, materials, lights and post-process types.
void RegisterRenderingTypes();

}  // namespace engine
