/*
 * Connects the notification interface to its slot. Install destroys the previous implementation,
 * so a reference kept from Instance() does not outlive it.
 */
#include "Engine/Platform/LocalNotifications.h"

#include "Engine/Platform/ServiceSlot.h"
#include "Engine/Platform/SimulatedLocalNotifications.h"

#include <utility>

namespace engine {

LocalNotifications& LocalNotifications::Instance() { return ServiceSlot<LocalNotifications, SimulatedLocalNotifications>::Get(); }

void LocalNotifications::Install(std::unique_ptr<LocalNotifications> service) {
    ServiceSlot<LocalNotifications, SimulatedLocalNotifications>::Install(std::move(service));
}

}  // namespace engine
