#pragma once

// The movable fixtures: planks, script keys and the camera's driver.
void RegisterDynamicObjectTypes();
