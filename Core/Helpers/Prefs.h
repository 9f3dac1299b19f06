#pragma once

#include <string>
#include <string_view>

// The scene hand-over keys in the preference store.
class Prefs {
public:
    static constexpr const char* LOAD_SAVE_NAME = "LoadSaveName";
    static constexpr const char* LOAD_STATE = "LoadState";
    static constexpr const char* LOAD_LEVEL_NAME = "LevelToLoad";
    static constexpr const char* LoadSaveName = LOAD_SAVE_NAME;
    static constexpr const char* LoadState = LOAD_STATE;
    static constexpr const char* LevelToLoad = LOAD_LEVEL_NAME;

    // 0 new game, 1 load the named save file, 2 restore the carried state; absent reads 0.
    static int Game_LoadState();
    static void Game_LoadState(int state);
    static std::string Game_LevelName();
    static void Game_LevelName(std::string_view level);
    static std::string Game_SaveName();
    static void Game_SaveName(std::string_view name);
    static bool Exist(std::string_view key);
};
