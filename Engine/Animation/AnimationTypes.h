#pragma once

namespace engine {

// Registers the animator, its controller asset and the clip types.
void RegisterAnimationTypes();
// Puts the animators into the animation stage. Safe to call more than once.
void InstallAnimation();

}  // namespace engine
