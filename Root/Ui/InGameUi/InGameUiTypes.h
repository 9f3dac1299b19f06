#pragma once

// The game layer's item bar and its slots.
void RegisterInGameUiTypes();
