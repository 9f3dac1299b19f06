#pragma once

#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Brisel::Sdk {

// One queued telemetry event. Field order is the wire order; an absent text is sent as "".
struct MetricEvent {
    std::string DateTime;  // queuing moment, UTC, "yyyy-MM-ddTHH:mm:ss.fffffff+00:00"
    std::string Type;
    std::string SubType;
    std::string Value;
    std::string ParametersValue;  // the parameters as compact JSON, in insertion order

    static void Reflect(engine::TypeBuilder<MetricEvent>& type) {
        type.Field("DateTime", &MetricEvent::DateTime);
        type.Field("Type", &MetricEvent::Type);
        type.Field("SubType", &MetricEvent::SubType);
        type.Field("Value", &MetricEvent::Value);
        type.Field("ParametersValue", &MetricEvent::ParametersValue);
    }
};

}  // namespace Brisel::Sdk
