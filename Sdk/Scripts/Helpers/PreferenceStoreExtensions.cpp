/*
 * Stores dates in the preference store as text and reads them back, falling back to the caller's
 * default when nothing usable is stored.
 */
#include "Sdk/Scripts/Helpers/PreferenceStoreExtensions.h"

#include "Engine/Core/Log.h"
#include "Engine/Storage/Preferences.h"

namespace Brisel::Sdk {

void PreferenceStoreHelper::SetDateTime(std::string_view key, DateTime value) {
    engine::Prefs().SetString(key, engine::NumberText::FormatGeneral(value));
    (void)engine::Prefs().Save();
}

PreferenceStoreHelper::DateTime PreferenceStoreHelper::GetDateTime(std::string_view key, DateTime defaultValue) {
    // An absent key is an ordinary case, so it returns the default without the error logged below.
    if (!engine::Prefs().HasKey(key)) return defaultValue;
    // A key of another kind reads as "", which is no date either.
    if (auto parsed = engine::NumberText::ParseGeneral(engine::Prefs().GetString(key))) return *parsed;
    // At most 80 characters of the key reach the log.
    engine::LogError("PreferenceStoreHelper",
                     "stored date '" + std::string(key.substr(0, 80)) + "' does not read, using the default");
    return defaultValue;
}

}  // namespace Brisel::Sdk
