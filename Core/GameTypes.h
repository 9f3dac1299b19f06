#pragma once

// Registers every game type (base layer, game layer, services glue) that data can name.
void RegisterGameTypes();
