#pragma once

// The item database and the records of carried items.
void RegisterInventoryTypes();
