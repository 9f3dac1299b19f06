#pragma once

#include "Sdk/Language/LanguageCode.h"

#include <string>

namespace Brisel::Sdk {

// The two-letter language code of each of the SDK's languages.
class LanguageIosHelper {
public:
    // A value without an entry gives English's code.
    static std::string GetIosCode(LanguageCode code);
};

}  // namespace Brisel::Sdk
