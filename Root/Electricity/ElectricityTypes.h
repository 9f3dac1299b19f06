#pragma once

// The electricity pool, the charger and the long-use fixture the charger resets.
void RegisterElectricityTypes();
