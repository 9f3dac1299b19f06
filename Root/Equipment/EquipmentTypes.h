#pragma once

// The game layer's the upgrade terminal, the store window and its rows.
void RegisterEquipmentTypes();
