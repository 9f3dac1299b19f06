/*
 * Finds a two-letter language text by the enum's number, so the table has to keep the order of
 * LanguageCode.
 */
#include "Sdk/Language/Helpers/LanguageIosHelper.h"

#include <array>

namespace Brisel::Sdk {

std::string LanguageIosHelper::GetIosCode(LanguageCode code) {
    static constexpr std::array<const char*, 16> codes = {"en", "ru", "zh", "de", "es", "fr", "id", "it",
                                                          "ja", "ko", "pl", "pt", "ro", "sv", "th", "uk"};
    int value = static_cast<int>(code);
    // Numbers outside 0 to 15 fall back to en.
    if (value < 0 || value >= static_cast<int>(codes.size())) return codes[0];
    return codes[static_cast<std::size_t>(value)];
}

}  // namespace Brisel::Sdk
