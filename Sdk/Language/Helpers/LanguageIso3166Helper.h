#pragma once

#include "Sdk/Language/LanguageCode.h"

#include <string_view>

namespace Brisel::Sdk {

// The first language for a country, by its ISO 3166-1 alpha-3 code in any case.
class LanguageIso3166Helper {
public:
    // A code without an entry, and an empty one, give Eng.
    static LanguageCode GetDefaultCountryLanguage(std::string_view countryCode);
};

}  // namespace Brisel::Sdk
