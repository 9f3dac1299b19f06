#include "Sdk/TermsFlow/TermsFlowManager.h"

#include "Sdk/SdkSettings/BriselSdkManager.h"
#include "Sdk/UI/Documents/PopUpInitializer.h"
#include "Sdk/UI/Documents/TermsFlowUIController.h"

#include "Engine/Storage/Preferences.h"

#include <utility>

namespace Brisel {

void TermsFlowManager::InitFlow(Action onComplete) {
    StartTermsStep([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

void TermsFlowManager::StartTermsStep(Action onComplete) {
    if (engine::Prefs().GetInt(CompleteKey, 0) == 1) {
        onComplete();
        return;
    }
    auto settings = Sdk::BriselSdkManager::SdkSettings();
    // Without settings the step cannot decide; the error is logged and start-up stops here.
    if (!settings) return;
    Sdk::TermsFlowTarget target = settings->TermsFlowSettings.EnableTermsFlow;
    if (target != Sdk::TermsFlowTarget::Both && target != Sdk::TermsFlowTarget::Android) {
        onComplete();
        return;
    }
    InitTermsPopUp(std::move(onComplete));
}

void TermsFlowManager::InitTermsPopUp(Action onComplete) {
    auto* popUp = Sdk::PopUpInitializer::ShowPopUp<Sdk::TermsFlowUIController>("TermsFlowManager");
    if (!popUp) return;
    popUp->Init([onComplete = std::move(onComplete)] {
        // Kept with the store's next save: a kill before it shows the terms again next start.
        engine::Prefs().SetInt(CompleteKey, 1);
        if (onComplete) onComplete();
    });
}

void TermsFlowManager::StartIosUserTrackingStep(Action onComplete) {
    if (onComplete) onComplete();
}

}  // namespace Brisel
