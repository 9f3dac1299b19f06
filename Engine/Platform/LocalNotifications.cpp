#include "Engine/Platform/LocalNotifications.h"

#include "Engine/Platform/SimulatedLocalNotifications.h"

#include <utility>

namespace engine {

namespace {

std::unique_ptr<LocalNotifications>& Current() {
    static std::unique_ptr<LocalNotifications> current = std::make_unique<SimulatedLocalNotifications>();
    return current;
}

}  // namespace

LocalNotifications& LocalNotifications::Instance() { return *Current(); }

void LocalNotifications::Install(std::unique_ptr<LocalNotifications> service) {
    Current() = service ? std::move(service) : std::make_unique<SimulatedLocalNotifications>();
}

}  // namespace engine
