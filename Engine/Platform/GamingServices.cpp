#include "Engine/Platform/GamingServices.h"

#include "Engine/Platform/SimulatedGamingServices.h"

#include <utility>

namespace engine {

namespace {

std::unique_ptr<GamingServices>& Current() {
    static std::unique_ptr<GamingServices> current = std::make_unique<SimulatedGamingServices>();
    return current;
}

}  // namespace

GamingServices& GamingServices::Instance() { return *Current(); }

void GamingServices::Install(std::unique_ptr<GamingServices> services) {
    Current() = services ? std::move(services) : std::make_unique<SimulatedGamingServices>();
}

}  // namespace engine
