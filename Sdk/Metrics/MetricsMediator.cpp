/*
 * Forwards a named event to MetricsManager's queue, picking which of the two names becomes its
 * type.
 */
#include "Sdk/Metrics/MetricsMediator.h"

#include "Sdk/Metrics/MetricsManager.h"

namespace Brisel::Sdk {

void MetricsMediator::LogEvent(std::string_view name, std::string_view briselName, std::string_view subType) {
    MetricsManager::AddEvent(briselName.empty() ? name : briselName, subType);
}

}  // namespace Brisel::Sdk
