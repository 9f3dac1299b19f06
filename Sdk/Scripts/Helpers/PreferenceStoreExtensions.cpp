#include "Sdk/Scripts/Helpers/PreferenceStoreExtensions.h"

#include "Engine/Storage/Preferences.h"

namespace Brisel::Sdk {

void PreferenceStoreHelper::SetDateTime(std::string_view key, DateTime value) {
    engine::Prefs().SetString(key, engine::NumberText::FormatGeneral(value));
    (void)engine::Prefs().Save();
}

PreferenceStoreHelper::DateTime PreferenceStoreHelper::GetDateTime(std::string_view key, DateTime defaultValue) {
    if (!engine::Prefs().HasKey(key)) return defaultValue;
    return engine::NumberText::ParseGeneral(engine::Prefs().GetString(key)).value_or(defaultValue);
}

}  // namespace Brisel::Sdk
