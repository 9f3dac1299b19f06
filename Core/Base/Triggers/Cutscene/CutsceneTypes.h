#pragma once

// The cutscene queue, its trigger, the menu widgets and the blur.
void RegisterCutsceneTypes();
