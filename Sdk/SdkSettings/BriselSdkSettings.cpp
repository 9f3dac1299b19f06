/*
 * Pairs each settings field with the name the type registry knows it by. The string is separate
 * from the C++ member, so renaming a member leaves the registered name alone. The ad and terms
 * fields are nested types with a Reflect of their own.
 */
#include "Sdk/SdkSettings/BriselSdkSettings.h"

namespace Brisel::Sdk {

void BriselSdkSettings::Reflect(engine::TypeBuilder<BriselSdkSettings>& type) {
    type.Field("AppId", &BriselSdkSettings::AppId);
    type.Field("MetricsUrl", &BriselSdkSettings::MetricsUrl);
    type.Field("PrivacyPolicyUrl", &BriselSdkSettings::PrivacyPolicyUrl);
    type.Field("TermsOfServiceUrl", &BriselSdkSettings::TermsOfServiceUrl);
    type.Field("IosAdSettings", &BriselSdkSettings::IosAdSettings);
    type.Field("AndroidAdSettings", &BriselSdkSettings::AndroidAdSettings);
    type.Field("TermsFlowSettings", &BriselSdkSettings::TermsFlowSettings);
    type.Field("GeolocationUrl", &BriselSdkSettings::GeolocationUrl);
}

}  // namespace Brisel::Sdk
