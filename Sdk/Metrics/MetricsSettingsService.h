#pragma once

#include "Sdk/Metrics/Models/MetricsSettings.h"

#include "Engine/Tasks/CancellationToken.h"
#include "Engine/Tasks/Task.h"

#include <string>

namespace Brisel::Sdk {

// The install's and the process's identifiers for telemetry, and where batches go.
class MetricsSettingsService {
public:
    // A new 8-4-4-4-12 GUID once per process.
    static const std::string& SessionId();
    // Built at the first call (after the country lookup) and kept for the process. The lookup is
    // awaited at most `countryWaitSeconds` of real time; past that the identifiers carry "Unknown"
    // and are not kept, so a later call still gets the country. A canceled token ends the wait with
    // OperationCanceled.
    static engine::Task<MetricsSettings> GetSettings(double countryWaitSeconds = CountryWaitSeconds,
                                                     engine::CancellationToken token = {});
    // The install's id under "user_id"; made and saved at once on first use.
    static std::string GetUserId();
    static std::string GetPlatform();
    static std::string GetVersion();

    // The batch endpoint: the override when one is set, else the settings' MetricsUrl + "add".
    // Empty when neither is set: nothing is sent.
    static std::string MetricsEndpoint();
    // For the runner's --metrics-url: a complete endpoint URL; empty clears the override.
    static void SetEndpointOverride(std::string url);

    static constexpr const char* UserIdKey = "user_id";
    static constexpr double CountryWaitSeconds = 5.0;  // real
};

}  // namespace Brisel::Sdk
