#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

// The scene hand-over keys in the preference store. Written without saving the store: the
// store's own saving covers them.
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

    // Typed helpers, which the game itself does not call. Stores a text, int, float or bool (as 1
    // or 0); any other type is logged and nothing is stored.
    static void Save(std::string_view key, const std::any& value);
    // The stored value as a text, int, float or bool (an int other than 0); empty for other types.
    static std::any PrefsConvert(const std::type_info& type, std::string_view key);
    template <typename T>
    static std::optional<T> Load(std::string_view key) {
        std::any value = PrefsConvert(typeid(T), key);
        if (const T* v = std::any_cast<T>(&value)) return *v;
        return std::nullopt;
    }
};
