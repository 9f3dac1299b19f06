#pragma once

#include "Sdk/Metrics/Models/MetricEvent.h"

#include "Engine/Tasks/CancellationToken.h"
#include "Engine/Tasks/Task.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Brisel::Sdk {

// The one telemetry client. AddEvent only queues; a loop posts the queue as one batch every 15 s of
// scaled play, and the app's pause and quit flush at once. A batch that fails to arrive goes back to
// the head of the queue for the next flush; the queue is bounded so an offline phone does not grow
// it without end (the oldest events go first, and the count is logged). Only a 2xx answer counts as
// delivered; its body is not read.
class MetricsManager {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static constexpr size_t MaxQueuedEvents = 1000;
    static constexpr double FlushIntervalSeconds = 15.0;  // scaled
    static constexpr double ConnectTimeoutSeconds = 10.0;   // real
    static constexpr double TotalTimeoutSeconds = 20.0;     // real
    static constexpr double StopCountryWaitSeconds = 0.5;   // real; the quit drain lasts 2 s
    static constexpr size_t MaxAnswerBytes = 4 * 1024;      // read no further: the answer is not used

    static void AddEvent(std::string_view type, std::string_view subType = {}, std::string_view value = {});
    // SubType and Value stay empty; the parameters go out as a compact JSON object in their order.
    static void AddEvent(std::string_view type, const Parameters& parameters);

    // Starts the flush loop once per process (until Stop).
    static void Initialize();
    static void InitFirstLaunch();
    static engine::Task<void> StartCheckMetricsAsync(engine::CancellationToken token);
    // Sends what is queued; completes when the request has finished, whatever the time scale. Does
    // nothing without an endpoint. A batch that is not delivered, or whose flush is canceled, goes back.
    static engine::Task<void> FlushAsync(engine::CancellationToken token = {});
    // Ends the loop and every flush in flight (their events go back), then sends everything once.
    static engine::Task<void> Stop();

    static bool IsRunning();
    static size_t QueuedCount();
    static std::vector<MetricEvent> QueuedEvents();

    static constexpr const char* FirstLaunchKey = "x_metrics_init";

private:
    static engine::Task<void> FlushCore(engine::CancellationToken token, double countryWaitSeconds);
};

}  // namespace Brisel::Sdk
