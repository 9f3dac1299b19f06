#pragma once

#include "Sdk/Language/LanguageCode.h"

#include <string_view>

namespace Brisel::Sdk {

// A web portal's language code, in any case, as one of the SDK's languages.
class LanguageYandexHelper {
public:
    // "en" and "ru" have entries; anything else, and an empty code, give Eng.
    static LanguageCode GetLanguage(std::string_view yandexLanguageCode);
};

}  // namespace Brisel::Sdk
