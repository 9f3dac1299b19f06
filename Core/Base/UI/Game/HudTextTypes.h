#pragma once

// Registers the HUD's text, fade, message, animation-relay and objective types that data can name.
void RegisterHudTextTypes();
