#pragma once

#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Brisel::Sdk {

// Ad unit identifiers of one platform. Kept for the asset's shape; the mediation reads its own configuration.
struct AdSettings {
    std::string AdMobId;
    std::string InterAdUnit;
    std::string RewardedAdUnit;

    static void Reflect(engine::TypeBuilder<AdSettings>& type) {
        type.Field("AdMobId", &AdSettings::AdMobId);
        type.Field("InterAdUnit", &AdSettings::InterAdUnit);
        type.Field("RewardedAdUnit", &AdSettings::RewardedAdUnit);
    }
};

}  // namespace Brisel::Sdk
