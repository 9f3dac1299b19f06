#pragma once

// Registers the upgrade terminal, the store window and its rows.
void RegisterEquipmentTypes();
