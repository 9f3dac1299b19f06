#pragma once

// The radio, the security monitor, the lamps, switches and power sources.
void RegisterDeviceTypes();
