#include "Root/Ads/AdsTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterAdsTypes() {
    [[maybe_unused]] engine::TypeRegistry& registry = engine::TypeRegistry::Get();
}
