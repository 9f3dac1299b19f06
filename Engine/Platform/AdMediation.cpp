#include "Engine/Platform/AdMediation.h"

#include "Engine/Platform/SimulatedAdMediation.h"

#include <utility>

namespace engine {

namespace {

std::unique_ptr<AdMediation>& Current() {
    static std::unique_ptr<AdMediation> current = std::make_unique<SimulatedAdMediation>();
    return current;
}

}  // namespace

AdMediation& AdMediation::Instance() { return *Current(); }

void AdMediation::Install(std::unique_ptr<AdMediation> service) {
    Current() = service ? std::move(service) : std::make_unique<SimulatedAdMediation>();
}

}  // namespace engine

namespace engine {

const char* AdMediation::FormatName(Format format) {
    switch (format) {
        case Format::Interstitial: return "Interstitial";
        case Format::Rewarded: return "Rewarded";
        case Format::Banner: return "Banner";
    }
    return "Unknown";
}

}  // namespace engine
