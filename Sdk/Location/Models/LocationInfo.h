#pragma once

#include "Sdk/Language/LanguageCode.h"

#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Brisel::Sdk {

// The player's country as the geolocation service named it; "Unknown" when the lookup failed.
struct LocationInfo {
    std::string CountryName;
    std::string CountryIso3166Code;  // ISO 3166-1 alpha-3; empty in the "Unknown" record
    LanguageCode DefaultLanguage = LanguageCode::Eng;

    static LocationInfo Unknown() {
        LocationInfo info;
        info.CountryName = "Unknown";
        return info;
    }

    static void Reflect(engine::TypeBuilder<LocationInfo>& type) {
        type.Field("CountryName", &LocationInfo::CountryName);
        type.Field("CountryIso3166Code", &LocationInfo::CountryIso3166Code);
        type.Field("DefaultLanguage", &LocationInfo::DefaultLanguage);
    }
};

}  // namespace Brisel::Sdk
