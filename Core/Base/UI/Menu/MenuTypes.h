#pragma once

// The pause menu, its tabs and the controls list.
void RegisterMenuTypes();
