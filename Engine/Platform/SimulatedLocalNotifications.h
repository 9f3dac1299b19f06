#pragma once

#include "Engine/Platform/LocalNotifications.h"

#include <string>
#include <vector>

namespace engine {

// Keeps the schedule in memory and delivers from it whenever it is asked, by the wall clock's local
// time, so a test moves the clock and reads what fired. Every call and delivery is logged.
class SimulatedLocalNotifications : public LocalNotifications {
public:
    struct Delivery {
        int id = 0;
        std::string title;
        WallClock::TimePoint time{};  // the local time it was due
    };
    // A repeating notification over a long clock jump fires many times; only the first ones are kept.
    static constexpr size_t MaximumKeptDeliveries = 1000;

    bool IsPhone() const override;
    void RegisterChannel(const Channel& channel) override;
    void CancelAll() override;
    int Schedule(const Notification& notification) override;
    std::vector<Scheduled> Pending() override;

    // Delivers what is due by now; the calls above do it first.
    void DeliverDue();
    const std::vector<Channel>& Channels() const { return channels_; }
    // Both deliver what is due first, like every call above.
    const std::vector<Delivery>& Deliveries() {
        DeliverDue();
        return deliveries_;
    }
    long long DeliveryCount() {
        DeliverDue();
        return deliveryCount_;
    }
    int CancelAllCalls() const { return cancelAllCalls_; }

private:
    std::vector<Channel> channels_;
    std::vector<Scheduled> scheduled_;
    std::vector<Delivery> deliveries_;
    long long deliveryCount_ = 0;
    int cancelAllCalls_ = 0;
    int nextId_ = 1;
};

}  // namespace engine
