/*
 * Gets and replaces the shared vibrator through one ServiceSlot specialisation, which both
 * functions must name alike to reach the same slot.
 */
#include "Engine/Platform/Vibrator.h"

#include "Engine/Platform/ServiceSlot.h"
#include "Engine/Platform/SimulatedVibrator.h"

#include <utility>

namespace engine {

Vibrator& Vibrator::Instance() { return ServiceSlot<Vibrator, SimulatedVibrator>::Get(); }

void Vibrator::Install(std::unique_ptr<Vibrator> service) {
    ServiceSlot<Vibrator, SimulatedVibrator>::Install(std::move(service));
}

}  // namespace engine
