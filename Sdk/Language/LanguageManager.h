#pragma once

#include "Sdk/Language/LanguageCode.h"

#include "Engine/Core/Asset.h"
#include "Engine/Core/Event.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brisel::Sdk {

// The SDK's current language and its translations, addressed by dotted phrase paths; English is
// always loaded as the fallback. Documents stay loaded for the process. Main thread only.
class LanguageManager {
public:
    // The current language: the stored choice once its document is loaded, else Eng. The first read
    // restores the stored choice and loads the documents.
    static LanguageCode GetLanguageCode();
    // Switches when the language's document loads, stores the choice at once and raises the event;
    // a language without a document changes nothing.
    static void SetLanguageCode(LanguageCode value);
    // Raised after every successful switch, also to the current language.
    static engine::Event<>& LanguageChangeEvent();
    // True while no language has been chosen (no "x_language" in the store).
    static bool IsLanguageDefault();
    // The phrase's text in the current language, else in English, else none.
    static std::optional<std::string> GetTranslate(std::string_view phraseId);
    // The current language's own font, or none; looked up once per language, misses included.
    static std::shared_ptr<engine::Asset> GetCustomFont();
    // The current language's image, or none.
    static std::shared_ptr<engine::Asset> GetLanguageIcon();

    // Loads a language's document once; a missing, empty or broken one leaves it unloaded.
    static void LoadLanguage(LanguageCode languageCode);
    static bool IsLoaded(LanguageCode languageCode);
    // Reads the stored choice and loads English and that language.
    static void Restore();
    // Writes the current choice and saves the store at once.
    static void Save();

    // "Eng", "Rus", ...: also the last part of the resource paths.
    static const char* Name(LanguageCode languageCode);
    static bool IsDefined(int value);

    static constexpr const char* StoreKey = "x_language";
    static constexpr const char* TranslationsFolder = "translations/";
    static constexpr const char* FontsFolder = "SpecificLanguageFonts/";
    static constexpr const char* IconsFolder = "Icons/Language/";
    // Translation documents hold a few hundred short phrases.
    static constexpr std::uint64_t MaxTranslationBytes = 512 * 1024;
};

}  // namespace Brisel::Sdk
