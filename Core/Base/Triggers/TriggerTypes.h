#pragma once

// Use targets and level triggers.
void RegisterTriggerTypes();
