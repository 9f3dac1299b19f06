#pragma once

// The game manager, its rig registry, hint triggers and floating icons.
void RegisterHudManagerTypes();

// Minimal versions of later subsystems' types that the manager calls (pause menu, save game,
// cutscene queue, fade panel, player scripts, world item, mobile HUD). Drop each one from here
// once its own subsystem registers it.
void RegisterHudStandInTypes();
