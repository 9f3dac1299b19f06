#pragma once

// Registers every services type that data can name.
void RegisterSdkTypes();
