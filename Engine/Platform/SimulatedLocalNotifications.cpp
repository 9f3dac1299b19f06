/*
 * Holds scheduled notifications in a list and turns the due ones into delivery records when a
 * caller asks, with no timer of its own. Scheduling, cancelling and listing run DeliverDue first,
 * so whatever came due since the last call is recorded before the list changes or is copied out.
 * One-shots leave the list once delivered, while repeating ones stay with their next time moved
 * past now.
 */
#include "Engine/Platform/SimulatedLocalNotifications.h"

#include "Engine/Core/Log.h"
#include "Engine/Platform/Application.h"

#include <algorithm>

namespace engine {

namespace {

std::string When(WallClock::TimePoint local) { return NumberText::FormatSortable(local); }

}  // namespace

bool SimulatedLocalNotifications::IsPhone() const { return Application::Instance().IsPhone(); }

void SimulatedLocalNotifications::RegisterChannel(const Channel& channel) {
    Log("LocalNotifications", "RegisterChannel(\"" + channel.id + "\", \"" + channel.name + "\", \"" +
                                  channel.description + "\", " + std::to_string(channel.importance) + ")");
    // An id seen before is replaced in place, so the list holds one entry per id.
    for (auto& known : channels_)
        if (known.id == channel.id) {
            known = channel;
            return;
        }
    channels_.push_back(channel);
}

void SimulatedLocalNotifications::CancelAll() {
    // Delivered first, so a notification already due counts as fired and not as cancelled.
    DeliverDue();
    ++cancelAllCalls_;
    Log("LocalNotifications", "CancelAll() (" + std::to_string(scheduled_.size()) + " pending)");
    scheduled_.clear();
}

int SimulatedLocalNotifications::Schedule(const Notification& n) {
    DeliverDue();
    const std::string what = "\"" + n.title + "\" on \"" + n.channel + "\"";
    bool channelKnown = std::any_of(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.id == n.channel; });
    if (!channelKnown) {
        LogError("LocalNotifications", "Schedule(" + what + ") refused: the channel is not registered");
        return 0;
    }
    // DeliverDue divides by this interval, and a negative one would move the next time backwards.
    if (n.repeatInterval && n.repeatInterval->count() <= 0) {
        LogError("LocalNotifications", "Schedule(" + what + ") refused: the repeat interval must be positive");
        return 0;
    }
    // Taken only after both checks, so a refused call uses up no id and 0 stays free to mean
    // refusal.
    const int id = nextId_++;
    std::string line = "Schedule(" + what + ", fires " + When(n.fireTime);
    if (n.repeatInterval)
        line += ", repeats every " + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(*n.repeatInterval).count()) + " s";
    Log("LocalNotifications", line + ") -> " + std::to_string(id));
    scheduled_.push_back(Scheduled{id, n, n.fireTime, 0});
    DeliverDue();  // a time already past fires at once, as on the phone
    return id;
}

std::vector<LocalNotifications::Scheduled> SimulatedLocalNotifications::Pending() {
    DeliverDue();
    return scheduled_;
}

void SimulatedLocalNotifications::DeliverDue() {
    const WallClock::TimePoint now = WallClock::LocalNow();
    for (auto& s : scheduled_) {
        if (s.nextFire > now) continue;
        // Counted, not looped: a short repeat over a long clock jump must not cost a step per firing.
        long long times = 1;
        // With nextFire at 10:00, a 60 s interval and now at 10:02:30 the division gives 2, so
        // times is 3 (10:00, 10:01, 10:02) and nextFire becomes 10:03.
        if (s.notification.repeatInterval) times += (now - s.nextFire) / *s.notification.repeatInterval;
        for (long long i = 0; i < times && deliveries_.size() < MaximumKeptDeliveries; ++i) {
            WallClock::TimePoint due = s.nextFire;
            if (s.notification.repeatInterval) due += *s.notification.repeatInterval * i;
            deliveries_.push_back(Delivery{s.id, s.notification.title, due});
        }
        Log("LocalNotifications", "delivered " + std::to_string(s.id) + " \"" + s.notification.title + "\" due " +
                                      When(s.nextFire) + (times > 1 ? " (" + std::to_string(times) + " times)" : ""));
        // The full count is added even when the record list is full, so the total can exceed the
        // records kept.
        deliveryCount_ += times;
        s.deliveries += times;
        if (s.notification.repeatInterval) s.nextFire += *s.notification.repeatInterval * times;
    }
    // Erased after the loop, because removing inside it would invalidate the loop's iterators.
    std::erase_if(scheduled_, [](const Scheduled& s) { return !s.notification.repeatInterval && s.deliveries > 0; });
}

}  // namespace engine
