/*
 * Starts the mediation ads service when AdsManager has none initialised yet, and hands it over. A
 * standard exception on the way is logged and sent as a metric instead of leaving Init.
 */
#include "Sdk/Ads/Services/Mediation/MediationAdsController.h"

#include "Sdk/Ads/AdsManager.h"
#include "Sdk/Ads/Services/Mediation/MediationAdsService.h"
#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Core/Log.h"

#include <exception>
#include <memory>
#include <string>

namespace Brisel::Sdk {

void MediationAdsController::Init() {
    if (AdsManager::IsInitialized()) return;
    try {
        auto service = std::make_shared<MediationAdsService>();
        service->Init();
        // Handed over only after Init has returned, so AdsManager does not receive a service whose
        // start threw.
        AdsManager::SetService(std::move(service));
    } catch (const std::exception& e) {
        // Nothing is registered, so the next scene's controller tries again.
        const std::string text = std::string("MediationAdsController: ") + e.what();
        engine::LogError("MediationAdsController", text);
        MetricsManager::AddEvent(std::string(MediationAdsService::NetworkName) + "AdsInitFailed", e.what(), text);
    }
}

}  // namespace Brisel::Sdk
