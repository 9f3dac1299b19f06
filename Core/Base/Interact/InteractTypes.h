#pragma once

// World items and the crosshair's data components.
void RegisterInteractTypes();
