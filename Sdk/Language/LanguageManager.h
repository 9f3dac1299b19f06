#pragma once

#include "Sdk/Language/LanguageCode.h"

#include "Engine/Core/Asset.h"
#include "Engine/Core/Event.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brisel::Sdk {

// The SDK's current language and its translations, addressed by dotted phrase paths; English is
// always loaded as the fallback.
class LanguageManager {
public:
    static LanguageCode GetLanguageCode();
    static void SetLanguageCode(LanguageCode value);
    // Raised after every successful switch, also to the current language.
    static engine::Event<>& LanguageChangeEvent();
    static bool IsLanguageDefault();
    // The phrase's text in the current language, else in English, else none.
    static std::optional<std::string> GetTranslate(std::string_view phraseId);
    // The current language's own font, or none.
    static std::shared_ptr<engine::Asset> GetCustomFont();
};

}  // namespace Brisel::Sdk
