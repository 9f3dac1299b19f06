#pragma once

namespace engine {

// Registers the navigation agent.
void RegisterNavigationTypes();
// Puts the agents into the animation stage, ahead of the animators, and bakes each scene as it
// loads. Safe to call more than once.
void InstallNavigation();

}  // namespace engine
