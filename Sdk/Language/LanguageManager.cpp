#include "Sdk/Language/LanguageManager.h"

namespace Brisel::Sdk {

LanguageCode LanguageManager::GetLanguageCode() { return LanguageCode::Eng; }

void LanguageManager::SetLanguageCode(LanguageCode /*value*/) {}

engine::Event<>& LanguageManager::LanguageChangeEvent() {
    static engine::Event<> event;
    return event;
}

bool LanguageManager::IsLanguageDefault() { return true; }

std::optional<std::string> LanguageManager::GetTranslate(std::string_view /*phraseId*/) { return std::nullopt; }

std::shared_ptr<engine::Asset> LanguageManager::GetCustomFont() { return nullptr; }

}  // namespace Brisel::Sdk
