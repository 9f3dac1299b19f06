#pragma once

// The surface database's types.
void RegisterSurfaceTypes();
