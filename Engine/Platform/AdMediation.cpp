/*
 * Routes access to the ad service through one ServiceSlot, with SimulatedAdMediation as its
 * default type, and turns formats into display names.
 */
#include "Engine/Platform/AdMediation.h"

#include "Engine/Platform/ServiceSlot.h"
#include "Engine/Platform/SimulatedAdMediation.h"

#include <utility>

namespace engine {

AdMediation& AdMediation::Instance() { return ServiceSlot<AdMediation, SimulatedAdMediation>::Get(); }

void AdMediation::Install(std::unique_ptr<AdMediation> service) {
    ServiceSlot<AdMediation, SimulatedAdMediation>::Install(std::move(service));
}

}  // namespace engine

namespace engine {

const char* AdMediation::FormatName(Format format) {
    switch (format) {
        case Format::Interstitial: return "Interstitial";
        case Format::Rewarded: return "Rewarded";
        case Format::Banner: return "Banner";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

}  // namespace engine
