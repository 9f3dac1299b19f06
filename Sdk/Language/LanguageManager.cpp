/*
 * Keeps the chosen language and the parsed translation documents in one shared state, and answers
 * phrase, font and icon requests from it. The first read or switch restores the stored choice and
 * loads English beside it; a switch then loads its document, stores the choice and tells the
 * listeners. Every request goes through GetLanguageCode, which replaces a choice whose document
 * did not load with English, so text, font and icon follow the same language.
 */
#include "Sdk/Language/LanguageManager.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/TextAsset.h"
#include "Engine/Rendering/Texture.h"
#include "Engine/Storage/Json.h"
#include "Engine/Storage/Preferences.h"
#include "Engine/UIDocument/Font.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>

namespace Brisel::Sdk {

namespace {

constexpr const char* Tag = "LanguageManager";
constexpr int Unchosen = -1;

// Indexed by the enum's value, so the order must match LanguageCode. The array's size is also the
// upper bound in IsDefined: a new language needs its name here, at the same position.
constexpr std::array<const char*, 16> Names = {"Eng", "Rus", "Zho", "Deu", "Spa", "Fra", "Ind", "Ita",
                                               "Jpn", "Kor", "Pol", "Por", "Ron", "Swe", "Tha", "Ukr"};

struct State {
    std::map<LanguageCode, nlohmann::ordered_json> LoadedLanguages;
    std::map<LanguageCode, std::shared_ptr<engine::Asset>> LanguageFonts;  // misses kept as none
    engine::Event<> LanguageChangeEvent;
    // Empty until Restore has run; that is how the first use is recognised.
    std::optional<LanguageCode> languageCode;
};

State& GetState() {
    return engine::ResettableState<State>();
}

// A missing or null entry gives none, which lets the caller try English. An empty string counts as
// found and is returned. Other kinds come back as JSON text: the number 5 becomes "5".
std::optional<std::string> Select(const nlohmann::ordered_json& document, std::string_view phraseId) {
    const nlohmann::ordered_json* token = engine::Json::Find(document, phraseId);
    if (!token || token->is_null()) return std::nullopt;
    if (token->is_string()) return token->get<std::string>();
    return engine::Json::Dump(*token, engine::Json::Style::Compact);
}

}  // namespace

const char* LanguageManager::Name(LanguageCode languageCode) {
    int value = static_cast<int>(languageCode);
    return IsDefined(value) ? Names[static_cast<std::size_t>(value)] : "Eng";
}

bool LanguageManager::IsDefined(int value) { return value >= 0 && value < static_cast<int>(Names.size()); }

bool LanguageManager::IsLoaded(LanguageCode languageCode) { return GetState().LoadedLanguages.count(languageCode) > 0; }

void LanguageManager::LoadLanguage(LanguageCode languageCode) {
    State& state = GetState();
    // Only successes are remembered, so a language that failed to load is tried again on the next
    // call.
    if (state.LoadedLanguages.count(languageCode)) return;
    const std::string name = Name(languageCode);
    auto resource = engine::TextAsset::Load(TranslationsFolder + name, MaxTranslationBytes);
    if (!resource || resource->text().empty()) {
        engine::LogWarning(Tag, "Can't load language <" + name + ">");
        return;
    }
    // A broken document would otherwise stop start-up; it counts as missing, so English serves.
    nlohmann::ordered_json document;
    if (const engine::JsonStatus status = engine::Json::Parse(resource->text(), document); !status) {
        engine::LogError(Tag, "Can't load language <" + name + ">: " + TranslationsFolder + name +
                                  " is not valid JSON: " + status.message);
        return;
    }
    // Valid JSON such as a bare list or number has no named phrases to look up, so it is refused
    // as well.
    if (!document.is_object()) {
        engine::LogError(Tag, "Can't load language <" + name + ">: " + TranslationsFolder + name +
                                  " is not a JSON object");
        return;
    }
    state.LoadedLanguages.emplace(languageCode, std::move(document));
}

void LanguageManager::Restore() {
    State& state = GetState();
    int stored = engine::Prefs().GetInt(StoreKey, Unchosen);
    if (stored == Unchosen) {
        state.languageCode = LanguageCode::Eng;
    } else if (!IsDefined(stored)) {
        // No language has this number: a damaged or foreign store. English, and the choice stays.
        engine::LogWarning(Tag, "stored language " + std::to_string(stored) + " is unknown: Eng is used");
        state.languageCode = LanguageCode::Eng;
    } else {
        state.languageCode = static_cast<LanguageCode>(stored);
    }
    LoadLanguage(LanguageCode::Eng);
    // When the choice is English, this second call returns at once because the document is already
    // there.
    LoadLanguage(*state.languageCode);
}

void LanguageManager::Save() {
    // Writes the language in effect, not the raw choice: with 3 stored and no German document, a
    // call here would store 0.
    engine::Prefs().SetInt(StoreKey, static_cast<int>(GetLanguageCode()));
    if (!engine::Prefs().Save()) engine::LogError(Tag, "the language choice could not be saved");
}

LanguageCode LanguageManager::GetLanguageCode() {
    State& state = GetState();
    if (!state.languageCode) Restore();
    // The choice itself is left as it was; only the answer falls back.
    return IsLoaded(*state.languageCode) ? *state.languageCode : LanguageCode::Eng;
}

void LanguageManager::SetLanguageCode(LanguageCode value) {
    if (!IsDefined(static_cast<int>(value))) {
        engine::LogWarning(Tag, "no language has the number " + std::to_string(static_cast<int>(value)));
        return;
    }
    // English must be there as the fallback even when the first use is a switch.
    if (!GetState().languageCode) Restore();
    LoadLanguage(value);
    // Leaving before the assignment keeps the former language, its stored number and the listeners
    // untouched.
    if (!IsLoaded(value)) return;
    // Must come before Save, which reads the current language back from the state.
    GetState().languageCode = value;
    Save();
    engine::Observe(engine::ObservationKind::Info, std::string("language ") + Name(value));
    // Raised last, so a listener that asks for text or a font already gets the new language.
    GetState().LanguageChangeEvent.Invoke();
}

engine::Event<>& LanguageManager::LanguageChangeEvent() { return GetState().LanguageChangeEvent; }

// Reads the store rather than the state, so it needs no documents. An unknown stored number, such
// as 99, still counts as a choice.
bool LanguageManager::IsLanguageDefault() { return engine::Prefs().GetInt(StoreKey, Unchosen) == Unchosen; }

std::optional<std::string> LanguageManager::GetTranslate(std::string_view phraseId) {
    if (phraseId.empty()) return std::nullopt;
    State& state = GetState();
    // Must run before the searches below, since the first call is what fills LoadedLanguages.
    LanguageCode current = GetLanguageCode();
    if (auto it = state.LoadedLanguages.find(current); it != state.LoadedLanguages.end())
        if (auto text = Select(it->second, phraseId)) return text;
    // Reached when the current language lacks the phrase. If English is the current language, this
    // repeats the same search and gives none again.
    if (auto it = state.LoadedLanguages.find(LanguageCode::Eng); it != state.LoadedLanguages.end())
        return Select(it->second, phraseId);
    return std::nullopt;
}

std::shared_ptr<engine::Asset> LanguageManager::GetCustomFont() {
    State& state = GetState();
    LanguageCode current = GetLanguageCode();
    if (auto it = state.LanguageFonts.find(current); it != state.LanguageFonts.end()) return it->second;
    std::shared_ptr<engine::Asset> font = engine::Assets::Load<engine::Font>(std::string(FontsFolder) + Name(current));
    // A null font is stored too, so a language without its own font is not looked up on each call.
    state.LanguageFonts.emplace(current, font);
    return font;
}

std::shared_ptr<engine::Asset> LanguageManager::GetLanguageIcon() {
    return engine::Assets::Load<engine::Texture>(std::string(IconsFolder) + Name(GetLanguageCode()));
}

}  // namespace Brisel::Sdk
