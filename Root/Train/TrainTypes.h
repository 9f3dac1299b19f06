#pragma once

// The game layer's the splash routing, the ship launch, the crash scene, the wake-up intro and the scene fade.
void RegisterTrainTypes();
