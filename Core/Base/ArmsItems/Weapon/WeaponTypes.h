#pragma once

// The held weapons' types.
void RegisterWeaponTypes();
