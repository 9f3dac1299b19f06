#pragma once

// Registers the start-up road: the splash routing, the ship launch, the crash scene, the wake-up intro and the scene fade.
void RegisterTrainTypes();
