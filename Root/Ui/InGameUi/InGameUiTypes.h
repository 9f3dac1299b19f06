#pragma once

// The game layer's the item bar and its slots.
void RegisterInGameUiTypes();
