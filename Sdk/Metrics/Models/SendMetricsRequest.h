/*
 * Plain data for one telemetry post: the identifiers and the sending time stand once, ahead of the
 * event list, so they are not repeated per event.
 */
#pragma once

#include "Sdk/Metrics/Models/MetricEvent.h"

#include "Engine/Core/TypeRegistry.h"

#include <string>
#include <vector>

namespace Brisel::Sdk {

// One telemetry batch as posted. Field order is the wire order.
struct SendMetricsRequest {
    std::string AppId;
    std::string UserId;
    std::string Session;
    std::string Country;
    std::string Platform;
    std::string Version;
    std::string DateTime;  // sending moment, UTC, "yyyy-MM-ddTHH:mm:ss.fffffffZ"
    // Each event keeps its own queuing time, which can be earlier than the batch's DateTime.
    std::vector<MetricEvent> Metrics;

    // Declaring a member above does not register it; a new one needs its own Field call here.
    static void Reflect(engine::TypeBuilder<SendMetricsRequest>& type) {
        type.Field("AppId", &SendMetricsRequest::AppId);
        type.Field("UserId", &SendMetricsRequest::UserId);
        type.Field("Session", &SendMetricsRequest::Session);
        type.Field("Country", &SendMetricsRequest::Country);
        type.Field("Platform", &SendMetricsRequest::Platform);
        type.Field("Version", &SendMetricsRequest::Version);
        type.Field("DateTime", &SendMetricsRequest::DateTime);
        type.Field("Metrics", &SendMetricsRequest::Metrics);
    }
};

}  // namespace Brisel::Sdk
