#pragma once

// The damage base, the player's health, its blood overlay and the heal pickup.
void RegisterPlayerHealthTypes();
