#include "Core/Helpers/Prefs.h"

#include "Engine/Storage/Preferences.h"

void Prefs::Game_SaveName(std::string_view name) { engine::Prefs().SetString(LoadSaveName, name); }

void Prefs::Game_LoadState(int state) { engine::Prefs().SetInt(LoadState, state); }

void Prefs::Game_LevelName(std::string_view level) { engine::Prefs().SetString(LevelToLoad, level); }
