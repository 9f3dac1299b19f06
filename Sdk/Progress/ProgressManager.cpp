/*
 * Passes typed reads and writes straight to the engine's preference store and keeps no state of
 * its own. Doubles have no call of their own in use here, so they travel as strings through
 * NumberText. Setters leave the store unsaved until something calls Save.
 */
#include "Sdk/Progress/ProgressManager.h"

#include "Engine/Storage/NumberText.h"
#include "Engine/Storage/Preferences.h"

namespace Brisel::Sdk {

std::int32_t ProgressManager::GetInt(std::string_view key, std::int32_t defaultValue) {
    return engine::Prefs().GetInt(key, defaultValue);
}

void ProgressManager::SetInt(std::string_view key, std::int32_t value) { engine::Prefs().SetInt(key, value); }

float ProgressManager::GetFloat(std::string_view key, float defaultValue) {
    return engine::Prefs().GetFloat(key, defaultValue);
}

void ProgressManager::SetFloat(std::string_view key, float value) { engine::Prefs().SetFloat(key, value); }

std::optional<std::string> ProgressManager::GetString(std::string_view key, std::optional<std::string> defaultValue) {
    // The key is tested first so that an absent value can come back as nullopt, while a stored
    // empty string comes back as an empty string.
    if (!engine::Prefs().HasKey(key)) return defaultValue;
    return engine::Prefs().GetString(key, defaultValue.value_or(std::string()));
}

void ProgressManager::SetString(std::string_view key, std::string_view value) { engine::Prefs().SetString(key, value); }

double ProgressManager::GetDouble(std::string_view key, double defaultValue) {
    if (!engine::Prefs().HasKey(key)) return defaultValue;
    // Falls back twice: an absent key returned above, and a text such as "abc" that yields no
    // number reads defaultValue here.
    return engine::NumberText::ParseDouble(engine::Prefs().GetString(key)).value_or(defaultValue);
}

void ProgressManager::SetDouble(std::string_view key, double value) {
    engine::Prefs().SetString(key, engine::NumberText::Format(value));
}

bool ProgressManager::HasKey(std::string_view key) { return engine::Prefs().HasKey(key); }

bool ProgressManager::Save() { return engine::Prefs().Save(); }

}  // namespace Brisel::Sdk
