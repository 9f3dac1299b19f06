#include "Sdk/Language/LanguageController.h"

#include "Sdk/Language/LanguageManager.h"
#include "Sdk/Location/LocationManager.h"

namespace Brisel::Sdk {

void LanguageController::Init() {
    if (!LanguageManager::IsLanguageDefault()) return;
    ChooseFirstLanguage().Forget();
}

engine::Task<void> LanguageController::ChooseFirstLanguage() {
    (void)LanguageManager::GetLanguageCode();  // loads the documents
    LocationInfo location = co_await LocationManager::GetCountryAsync();
    // Another caller may have chosen while the country was asked.
    if (LanguageManager::IsLanguageDefault()) LanguageManager::SetLanguageCode(location.DefaultLanguage);
}

}  // namespace Brisel::Sdk
