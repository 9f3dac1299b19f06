/*
 * Holds the choice of platforms that show the first-run terms step, with a tracking flag beside
 * it, and describes both to the type registry. Default-made settings leave the step disabled.
 */
#pragma once

#include "Sdk/SdkSettings/TermsFlowTarget.h"

#include "Engine/Core/TypeRegistry.h"

namespace Brisel::Sdk {

struct TermsFlowSettings {
    TermsFlowTarget EnableTermsFlow = TermsFlowTarget::Disable;
    bool AskIosUserTracking = false;  // read by nothing on this platform

    static void Reflect(engine::TypeBuilder<TermsFlowSettings>& type) {
        type.Field("EnableTermsFlow", &TermsFlowSettings::EnableTermsFlow);
        type.Field("AskIosUserTracking", &TermsFlowSettings::AskIosUserTracking);
    }
};

}  // namespace Brisel::Sdk
