#pragma once

#include "Engine/Storage/NumberText.h"

#include <string_view>

namespace Brisel::Sdk {

// Date-and-time values in the preference store, as culture-free "MM/dd/yyyy HH:mm:ss" text.
class PreferenceStoreHelper {
public:
    using DateTime = engine::NumberText::TimePoint;

    // Fractions of a second are not kept. Saves the store at once.
    static void SetDateTime(std::string_view key, DateTime value);
    // A stored text that is not such a date (or a value of another kind) reads the default, logged.
    static DateTime GetDateTime(std::string_view key, DateTime defaultValue);
};

}  // namespace Brisel::Sdk
