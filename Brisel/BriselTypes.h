#pragma once

// Registers the game's services glue components.
void RegisterBriselTypes();
