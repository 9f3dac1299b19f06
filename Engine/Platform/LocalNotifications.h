#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Platform/WallClock.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The phone's local notifications: channels, scheduling and cancelling. Times are the device's local
// time; delivery and repeats follow WallClock. The only implementation here is
// SimulatedLocalNotifications.
class LocalNotifications {
public:
    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        int importance = 3;  // the platform's default importance
    };

    struct Notification {
        std::string title;
        std::string text;
        WallClock::TimePoint fireTime{};                     // local time of the first delivery
        std::optional<WallClock::Ticks> repeatInterval;      // none: delivered once
        std::string group;
        int badge = 0;
        bool autoCancel = false;  // removed when the player taps it
        std::string smallIcon;    // platform icon resource names
        std::string largeIcon;
        Color colour{1, 1, 1, 1};
        std::string channel;
    };

    struct Scheduled {
        int id = 0;
        Notification notification;
        WallClock::TimePoint nextFire{};  // local time
        long long deliveries = 0;         // how often it has fired so far
    };

    virtual ~LocalNotifications() = default;

    static LocalNotifications& Instance();  // a simulator until the app installs one
    static void Install(std::unique_ptr<LocalNotifications> notifications);

    // The phone branches of callers ask this; it follows the application's platform.
    virtual bool IsPhone() const = 0;
    // Registering an id again replaces the channel's texts.
    virtual void RegisterChannel(const Channel& channel) = 0;
    // Removes everything this application scheduled or showed.
    virtual void CancelAll() = 0;
    // The new notification's id (from 1), or 0 when refused (logged): an unregistered channel or a
    // repeat interval that is not positive.
    virtual int Schedule(const Notification& notification) = 0;
    // What is still to fire, in scheduling order, as of the clock's time now.
    virtual std::vector<Scheduled> Pending() = 0;
};

}  // namespace engine
