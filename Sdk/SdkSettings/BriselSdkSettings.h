#pragma once

#include "Sdk/SdkSettings/AdSettings.h"
#include "Sdk/SdkSettings/TermsFlowSettings.h"

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Brisel::Sdk {

// The services layer's editor-authored settings, loaded from the asset "BriselSdkSettings".
// The network endpoints default to none, so a build sends nothing until they are set.
class BriselSdkSettings : public engine::Asset {
public:
    std::string AppId = "com.brisel.";  // the maker's prefix; the asset holds the full identifier
    std::string MetricsUrl;             // base URL; batches go to it + "add"; empty: telemetry is not sent
    std::string PrivacyPolicyUrl;
    std::string TermsOfServiceUrl;
    AdSettings IosAdSettings;
    AdSettings AndroidAdSettings;
    Brisel::Sdk::TermsFlowSettings TermsFlowSettings;
    std::string GeolocationUrl;  // full URL of the IP-geolocation JSON endpoint; empty: no lookup

    static void Reflect(engine::TypeBuilder<BriselSdkSettings>& type);
};

}  // namespace Brisel::Sdk
