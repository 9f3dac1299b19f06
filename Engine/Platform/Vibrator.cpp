#include "Engine/Platform/Vibrator.h"

#include "Engine/Platform/SimulatedVibrator.h"

#include <utility>

namespace engine {

namespace {

std::unique_ptr<Vibrator>& Current() {
    static std::unique_ptr<Vibrator> current = std::make_unique<SimulatedVibrator>();
    return current;
}

}  // namespace

Vibrator& Vibrator::Instance() { return *Current(); }

void Vibrator::Install(std::unique_ptr<Vibrator> service) {
    Current() = service ? std::move(service) : std::make_unique<SimulatedVibrator>();
}

}  // namespace engine
