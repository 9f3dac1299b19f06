#pragma once

// The options, their widgets and the settings file.
void RegisterOptionsTypes();
