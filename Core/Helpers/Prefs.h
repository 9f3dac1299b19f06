#pragma once

#include <string_view>

// The scene hand-over keys in the preference store.
class Prefs {
public:
    static constexpr const char* LoadSaveName = "LoadSaveName";
    static constexpr const char* LoadState = "LoadState";
    static constexpr const char* LevelToLoad = "LevelToLoad";

    static void Game_SaveName(std::string_view name);
    // 0 new game, 1 load the named save file, 2 restore the carried state.
    static void Game_LoadState(int state);
    static void Game_LevelName(std::string_view level);
};
