#pragma once

// The JSON store's component wrapper.
void RegisterJsonTypes();
