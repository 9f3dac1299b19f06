#pragma once

// Registers the player's movement types: footsteps, kickback pivots and ladders.
void RegisterControllerTypes();
