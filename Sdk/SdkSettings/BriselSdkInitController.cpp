#include "Sdk/SdkSettings/BriselSdkInitController.h"

#include "Sdk/SdkSettings/BriselSdkManager.h"
#include "Sdk/TermsFlow/TermsFlowManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Platform/GamingServices.h"

#include <exception>
#include <memory>
#include <string>

namespace Brisel::Sdk {

void BriselSdkInitController::OnStart() {
    // The start-up outlives this component on purpose: the terms window and the event do not need it.
    StartUpAsync().Forget();
}

engine::Task<void> BriselSdkInitController::StartUpAsync() {
    try {
        co_await engine::GamingServices::Instance().Initialize();
    } catch (const std::exception& e) {
        // Without the gaming services the SDK does not start; the game waits on the event.
        engine::LogError("BriselSdkInitController", std::string("gaming services failed to initialise: ") + e.what());
        co_return;
    }
    // The terms window's OK can be pressed again while it closes: this run raises the event once.
    auto completed = std::make_shared<bool>(false);
    Brisel::TermsFlowManager::InitFlow([completed] {
        if (*completed) return;
        *completed = true;
        BriselSdkManager::SetIsInitialized(true);
        engine::Log("Brisel", "SDK initialised");
        BriselSdkManager::InitializedEvent().Invoke();
    });
}

}  // namespace Brisel::Sdk
