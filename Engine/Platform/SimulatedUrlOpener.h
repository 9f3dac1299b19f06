#pragma once

#include "Engine/Platform/UrlOpener.h"

#include <string>
#include <vector>

namespace engine {

// Records every address it is asked to open; the allowed ones count as opened.
class SimulatedUrlOpener : public UrlOpener {
public:
    bool OpenUrl(std::string_view url) override;

    const std::vector<std::string>& Opened() const { return opened_; }
    const std::vector<std::string>& Refused() const { return refused_; }

private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

}  // namespace engine
