/*
 * Reads and writes the scene hand-over values and other typed values in the shared preference
 * store. The named accessors each use one fixed key, while Save and PrefsConvert choose the store
 * call from the runtime type. Nothing is cached here, so each call goes to the store.
 */
#include "Core/Helpers/Prefs.h"

#include "Engine/Core/Log.h"
#include "Engine/Storage/Preferences.h"

int Prefs::Game_LoadState() { return engine::Prefs().GetInt(LOAD_STATE); }

void Prefs::Game_LoadState(int state) { engine::Prefs().SetInt(LOAD_STATE, state); }

std::string Prefs::Game_LevelName() { return engine::Prefs().GetString(LOAD_LEVEL_NAME); }

void Prefs::Game_LevelName(std::string_view level) { engine::Prefs().SetString(LOAD_LEVEL_NAME, level); }

std::string Prefs::Game_SaveName() { return engine::Prefs().GetString(LOAD_SAVE_NAME); }

void Prefs::Game_SaveName(std::string_view name) { engine::Prefs().SetString(LOAD_SAVE_NAME, name); }

bool Prefs::Exist(std::string_view key) { return engine::Prefs().HasKey(key); }

void Prefs::Save(std::string_view key, const std::any& value) {
    engine::Preferences& store = engine::Prefs();
    // any_cast matches the exact type without converting, so a double, a long or a string_view
    // falls through to the error even though it resembles a supported type.
    if (const std::string* text = std::any_cast<std::string>(&value)) {
        store.SetString(key, *text);
    } else if (const char* const* chars = std::any_cast<const char*>(&value)) {
        // A null pointer is stored as an empty text.
        store.SetString(key, *chars ? *chars : "");
    } else if (const bool* flag = std::any_cast<bool>(&value)) {
        store.SetInt(key, *flag ? 1 : 0);
    } else if (const int* number = std::any_cast<int>(&value)) {
        // A number's own text parses back to itself, so it is stored as it is.
        store.SetInt(key, *number);
    } else if (const float* real = std::any_cast<float>(&value)) {
        store.SetFloat(key, *real);
    } else {
        engine::LogError("Prefs", "Supported types are (string, int, float, bool)!");
    }
}

std::any Prefs::PrefsConvert(const std::type_info& type, std::string_view key) {
    const engine::Preferences& store = engine::Prefs();
    if (type == typeid(std::string)) return store.GetString(key);
    // The cast fixes the type held in the any as int, which Load's exact any_cast needs in order
    // to find it.
    if (type == typeid(int)) return static_cast<int>(store.GetInt(key));
    if (type == typeid(float)) return store.GetFloat(key);
    // Reverses Save, which writes true as 1 and false as 0.
    if (type == typeid(bool)) return store.GetInt(key) != 0;
    return {};
}
