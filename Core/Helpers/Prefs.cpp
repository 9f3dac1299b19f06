#include "Core/Helpers/Prefs.h"

#include "Engine/Storage/Preferences.h"

int Prefs::Game_LoadState() { return engine::Prefs().GetInt(LOAD_STATE); }

void Prefs::Game_LoadState(int state) { engine::Prefs().SetInt(LOAD_STATE, state); }

std::string Prefs::Game_LevelName() { return engine::Prefs().GetString(LOAD_LEVEL_NAME); }

void Prefs::Game_LevelName(std::string_view level) { engine::Prefs().SetString(LOAD_LEVEL_NAME, level); }

std::string Prefs::Game_SaveName() { return engine::Prefs().GetString(LOAD_SAVE_NAME); }

void Prefs::Game_SaveName(std::string_view name) { engine::Prefs().SetString(LOAD_SAVE_NAME, name); }

bool Prefs::Exist(std::string_view key) { return engine::Prefs().HasKey(key); }
