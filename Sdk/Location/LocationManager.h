#pragma once

#include "Sdk/Location/Models/LocationInfo.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Tasks/Task.h"

#include <string>

namespace Brisel::Sdk {

// The player's country, asked of an IP-geolocation service once per install and kept in the
// preference store. Callers never see a failure: they get the "Unknown" record instead. Callers that
// ask while a lookup is in flight share it.
class LocationManager {
public:
    // The members read from the service's answer; others are ignored.
    struct CountryJson {
        std::string country_name;
        std::string city;  // read, not used
        std::string country_code_iso3;

        static void Reflect(engine::TypeBuilder<CountryJson>& type) {
            type.Field("country_name", &CountryJson::country_name);
            type.Field("city", &CountryJson::city);
            type.Field("country_code_iso3", &CountryJson::country_code_iso3);
        }
    };

    static engine::Task<LocationInfo> GetCountryAsync();
    // The stored record, else a lookup; failures are logged and answer "Unknown".
    static engine::Task<LocationInfo> GetLocationInfoAsync();

    static constexpr const char* StoreKey = "x_location_info";
    static constexpr double ConnectTimeoutSeconds = 10.0;  // real
    static constexpr double TotalTimeoutSeconds = 20.0;    // real
};

}  // namespace Brisel::Sdk
