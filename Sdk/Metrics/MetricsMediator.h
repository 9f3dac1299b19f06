#pragma once

#include <string_view>

namespace Brisel::Sdk {

// Named events for analytics packages; here they go to the one telemetry queue.
class MetricsMediator {
public:
    // The event's type is `briselName` when given, else `name`; no value.
    static void LogEvent(std::string_view name, std::string_view briselName = {}, std::string_view subType = {});
};

}  // namespace Brisel::Sdk
