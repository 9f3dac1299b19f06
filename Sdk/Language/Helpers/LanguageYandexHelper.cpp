/*
 * Lower-cases the portal's code and compares it with one literal: "RU" gives Rus, "de" reaches the
 * final return.
 */
#include "Sdk/Language/Helpers/LanguageYandexHelper.h"

#include "Engine/Storage/NumberText.h"

namespace Brisel::Sdk {

LanguageCode LanguageYandexHelper::GetLanguage(std::string_view yandexLanguageCode) {
    const std::string code = engine::NumberText::ToLowerInvariant(yandexLanguageCode);
    if (code == "ru") return LanguageCode::Rus;
    return LanguageCode::Eng;
}

}  // namespace Brisel::Sdk
