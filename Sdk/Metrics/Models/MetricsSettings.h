#pragma once

#include <string>

namespace Brisel::Sdk {

// The identifiers sent with every batch, built once per process.
struct MetricsSettings {
    std::string AppId;
    std::string Country;
    std::string UserId;
    std::string Platform;
    std::string Version;
    std::string Session;
};

}  // namespace Brisel::Sdk
