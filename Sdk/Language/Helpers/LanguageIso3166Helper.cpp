/*
 * Picks a starting language for a three-letter country code from a fixed table, which is searched
 * with a lower-cased copy of the code. The country lookup calls it with the code from the
 * service's answer and keeps the result in its stored record, from which the first language is
 * later set.
 */
#include "Sdk/Language/Helpers/LanguageIso3166Helper.h"

#include "Engine/Storage/NumberText.h"

#include <string>
#include <unordered_map>

namespace Brisel::Sdk {

LanguageCode LanguageIso3166Helper::GetDefaultCountryLanguage(std::string_view countryCode) {
    // Built on the first call and kept for later ones. Keys must be lower case: only the caller's
    // code is lowered, so an upper-case key would never match.
    static const std::unordered_map<std::string, LanguageCode> table = {
        {"eng", LanguageCode::Eng},
        {"abk", LanguageCode::Rus}, {"rus", LanguageCode::Rus}, {"arm", LanguageCode::Rus}, {"aze", LanguageCode::Rus},
        {"blr", LanguageCode::Rus}, {"kaz", LanguageCode::Rus}, {"kwt", LanguageCode::Rus}, {"mng", LanguageCode::Rus},
        {"tkm", LanguageCode::Rus}, {"uzb", LanguageCode::Rus},
        {"bel", LanguageCode::Deu}, {"deu", LanguageCode::Deu}, {"che", LanguageCode::Deu}, {"nld", LanguageCode::Deu},
        {"guf", LanguageCode::Fra}, {"puf", LanguageCode::Fra}, {"atf", LanguageCode::Fra},
        {"idn", LanguageCode::Ind},
        {"ita", LanguageCode::Ita},
        {"jpn", LanguageCode::Jpn},
        {"kor", LanguageCode::Kor},
        {"pol", LanguageCode::Pol},
        {"bra", LanguageCode::Por}, {"prt", LanguageCode::Por},
        {"ron", LanguageCode::Ron}, {"rou", LanguageCode::Ron},
        {"cri", LanguageCode::Spa}, {"mex", LanguageCode::Spa}, {"pry", LanguageCode::Spa}, {"pri", LanguageCode::Spa},
        {"esp", LanguageCode::Spa}, {"spa", LanguageCode::Spa},
        {"swe", LanguageCode::Swe},
        {"tha", LanguageCode::Tha},
        {"ukr", LanguageCode::Ukr},
        {"zho", LanguageCode::Zho}, {"chn", LanguageCode::Zho}, {"hkg", LanguageCode::Zho},
    };
    if (countryCode.empty()) return LanguageCode::Eng;
    // "DEU" is searched as "deu" and gives Deu; "usa" has no entry and ends at Eng.
    auto it = table.find(engine::NumberText::ToLowerInvariant(countryCode));
    return it == table.end() ? LanguageCode::Eng : it->second;
}

}  // namespace Brisel::Sdk
