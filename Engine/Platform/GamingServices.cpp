/*
 * Connects the gaming-services interface to its slot. The simulator is built on the first use of
 * the slot, not at program start.
 */
#include "Engine/Platform/GamingServices.h"

#include "Engine/Platform/ServiceSlot.h"
#include "Engine/Platform/SimulatedGamingServices.h"

#include <utility>

namespace engine {

GamingServices& GamingServices::Instance() { return ServiceSlot<GamingServices, SimulatedGamingServices>::Get(); }

void GamingServices::Install(std::unique_ptr<GamingServices> services) {
    ServiceSlot<GamingServices, SimulatedGamingServices>::Install(std::move(services));
}

}  // namespace engine
