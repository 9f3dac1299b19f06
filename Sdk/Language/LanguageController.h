#pragma once

#include "Sdk/SdkSettings/BriselSdkController.h"

#include "Engine/Tasks/Task.h"

namespace Brisel::Sdk {

// Picks the first language from the player's country, once per install: after a choice is stored
// the country is not asked again for it.
class LanguageController : public BriselSdkController {
public:
    void Init() override;

private:
    static engine::Task<void> ChooseFirstLanguage();
};

}  // namespace Brisel::Sdk
