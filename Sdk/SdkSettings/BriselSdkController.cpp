/*
 * Runs a derived component's Init from one of two places: directly in OnStart when the SDK is
 * already initialised, or from the initialised event. Exceptions on either path end in
 * ReportFailure, which adds a metrics event and logs an error.
 */
#include "Sdk/SdkSettings/BriselSdkController.h"

#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Core/Log.h"

#include <exception>

namespace Brisel::Sdk {

void BriselSdkController::OnStart() {
    try {
        // Init comes before the subscription and AfterStart, so when it throws here neither of
        // them happens.
        if (BriselSdkManager::IsInitialized()) Init();
        initToken_ = BriselSdkManager::InitializedEvent().Subscribe(*this, [this] { InitFromEvent(); });
        AfterStart();
    } catch (const std::exception& e) {
        ReportFailure(e.what());
    }
}

void BriselSdkController::OnDestroy() {
    // 0 means there is no subscription to end; AfterDestroy runs either way.
    if (initToken_ != 0) {
        BriselSdkManager::InitializedEvent().Unsubscribe(initToken_);
        initToken_ = 0;
    }
    AfterDestroy();
}

std::string BriselSdkController::Describe() const {
    std::string type = TypeName();
    return name() + " (" + (type.empty() ? std::string("BriselSdkController") : type) + ")";
}

void BriselSdkController::InitFromEvent() {
    // A failing service must not keep the controllers after it from starting.
    try {
        Init();
    } catch (const std::exception& e) {
        ReportFailure(e.what());
    }
}

void BriselSdkController::ReportFailure(const std::string& message) {
    std::string name = Describe();
    MetricsManager::AddEvent("SdkControllerFailInit", MetricsManager::Parameters{{"Name", name}, {"Exception", message}});
    engine::LogError("SdkControllerFailInit", name + ": " + message);
}

}  // namespace Brisel::Sdk
