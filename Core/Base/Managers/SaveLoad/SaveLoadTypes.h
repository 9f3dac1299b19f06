#pragma once

// The save game's blocks, records, spawned-object registry and autosave.
void RegisterSaveLoadTypes();
