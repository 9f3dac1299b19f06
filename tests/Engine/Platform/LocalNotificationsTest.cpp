/*
 * Checks the simulated notification scheduler against an injected wall clock. The fixture starts
 * the clock and registers one channel, then a test schedules a notification, moves time with
 * WallClock::Advance and reads back the pending list, the delivery record and the log. Fire times
 * are expressed in local time and follow from where the clock stands when the notification is
 * built, so the order of advancing and scheduling decides the expected values.
 */
#include "Engine/Platform/LocalNotifications.h"

#include "Engine/Platform/SimulatedApplication.h"
#include "Engine/Platform/SimulatedLocalNotifications.h"
#include "Engine/Platform/WallClock.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using engine::LocalNotifications;
using engine::NumberText;
using engine::WallClock;
using namespace std::chrono_literals;

class LocalNotificationsTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The clock has to run before a test calls Daily, which derives its fire time from
        // LocalNow. A fatal failure here ends SetUp and gtest then skips the test body, so no test
        // runs with sim still null.
        ASSERT_TRUE(WallClock::Start("2026-01-05T08:00:00Z", 120min));  // 10:00 local
        sim = &dynamic_cast<engine::SimulatedLocalNotifications&>(LocalNotifications::Instance());
        sim->RegisterChannel({"default_channel", "Default Channel", "Generic notifications", 3});
    }

    // A valid notification that tests change field by field to get their variants. The first fire
    // is one day after the clock's current position: built at 10:00 on 5 January, it is due at
    // 10:00 on 6 January.
    LocalNotifications::Notification Daily(std::string title) {
        LocalNotifications::Notification n;
        n.title = std::move(title);
        n.text = "Come back";
        n.fireTime = WallClock::LocalNow() + 24h;
        n.repeatInterval = std::chrono::duration_cast<WallClock::Ticks>(24h);
        n.channel = "default_channel";
        return n;
    }

    static std::string Local(WallClock::TimePoint t) { return NumberText::FormatSortable(t); }

    engine::SimulatedLocalNotifications* sim = nullptr;
};

TEST_F(LocalNotificationsTest, DailyRepeatFiresByTheLocalClockAndMovesWhenScheduledAgain) {
    const int id = sim->Schedule(Daily("Daily"));
    ASSERT_EQ(id, 1);
    ASSERT_EQ(sim->Pending().size(), 1u);
    EXPECT_EQ(Local(sim->Pending()[0].nextFire), "2026-01-06 10:00:00");

    // 24h - 1s has seconds as its unit, so count() is 86399 and the clock stops one second before
    // the first fire. The next advance of 1.0 lands exactly on it, which shows that a fire time
    // equal to now counts as due.
    WallClock::Advance((24h - 1s).count() * 1.0);
    EXPECT_TRUE(sim->Pending()[0].deliveries == 0);
    WallClock::Advance(1.0);
    ASSERT_EQ(sim->Deliveries().size(), 1u);
    EXPECT_EQ(Local(sim->Deliveries()[0].time), "2026-01-06 10:00:00");
    EXPECT_EQ(Local(sim->Pending()[0].nextFire), "2026-01-07 10:00:00");
    // Two days in a single jump pass the fires of 7 and 8 January, so with the first one the count
    // is 3 and index 2 holds 8 January.
    WallClock::Advance(2.0 * 86400);
    EXPECT_EQ(sim->DeliveryCount(), 3);
    EXPECT_EQ(Local(sim->Deliveries()[2].time), "2026-01-08 10:00:00");

    // Cancelled and scheduled again at 12:00: the series now runs at 12:00.
    WallClock::Advance(2.0 * 3600);
    sim->CancelAll();
    EXPECT_TRUE(sim->Pending().empty());
    // Daily reads the clock again, now 12:00 on 8 January, so the first fire of the new series is
    // 12:00 on 9 January.
    sim->Schedule(Daily("Daily"));
    EXPECT_EQ(Local(sim->Pending()[0].nextFire), "2026-01-09 12:00:00");
    EXPECT_TRUE(logs.Contains("[LocalNotifications] CancelAll() (1 pending)"));
}

TEST_F(LocalNotificationsTest, OneShotFiresOnceAndLeavesThePendingList) {
    auto n = Daily("Once");
    // An empty interval is what makes a notification a one-shot. It differs from an interval of
    // zero, which Schedule refuses.
    n.repeatInterval.reset();
    n.fireTime = WallClock::LocalNow() + 30min;
    n.group = "default";
    n.badge = 1;
    n.autoCancel = true;
    n.smallIcon = "icon_small";
    n.largeIcon = "icon_large";
    n.colour = engine::Color{221 / 255.0f, 157 / 255.0f, 76 / 255.0f, 1};
    sim->Schedule(n);
    const auto pending = sim->Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].notification.group, "default");
    EXPECT_EQ(pending[0].notification.largeIcon, "icon_large");
    EXPECT_TRUE(pending[0].notification.autoCancel);

    // Far more than the 30 minutes needed. Had the daily interval survived the reset, ten fires,
    // at 10:30 from 5 to 14 January, would have been counted instead of one.
    WallClock::Advance(10.0 * 86400);
    EXPECT_TRUE(sim->Pending().empty());
    EXPECT_EQ(sim->DeliveryCount(), 1);
}

TEST_F(LocalNotificationsTest, RefusesUnknownChannelsAndEmptyRepeats) {
    auto unknown = Daily("Lost");
    unknown.channel = "other";
    // Schedule answers 0 for a refusal, which cannot be mistaken for a real id because the first
    // one handed out is 1.
    EXPECT_EQ(sim->Schedule(unknown), 0);
    auto zero = Daily("Storm");
    // Adding zero to a fire time gives the same moment again, so such a series could never get
    // past it.
    zero.repeatInterval = WallClock::Ticks{0};
    EXPECT_EQ(sim->Schedule(zero), 0);
    EXPECT_TRUE(sim->Pending().empty());
    EXPECT_EQ(logs.Errors().size(), 2u);
    EXPECT_TRUE(logs.Contains("the channel is not registered"));
    EXPECT_TRUE(logs.Contains("the repeat interval must be positive"));
}

TEST_F(LocalNotificationsTest, ShortRepeatOverALongJumpIsCountedNotStepped) {
    auto n = Daily("Spam");
    n.fireTime = WallClock::LocalNow();
    n.repeatInterval = std::chrono::duration_cast<WallClock::Ticks>(1s);
    sim->Schedule(n);
    WallClock::Advance(100.0 * 365 * 86400);
    // The first fire is due at the current moment and one more follows in each second, hence
    // 3,153,600,000 + 1. That does not fit in 32 bits, so the LL literal makes the whole product
    // 64 bits wide.
    EXPECT_EQ(sim->DeliveryCount(), 100LL * 365 * 86400 + 1);
    // The list of deliveries is capped while the counters run on, so code that needs totals must
    // use the counts and not the size of the list.
    EXPECT_EQ(sim->Deliveries().size(), engine::SimulatedLocalNotifications::MaximumKeptDeliveries);
    EXPECT_EQ(sim->Pending().at(0).deliveries, sim->DeliveryCount());
}

TEST_F(LocalNotificationsTest, PhoneFlagFollowsTheApplicationsPlatform) {
    EXPECT_FALSE(sim->IsPhone());
    engine::SimulatedApplication::Info phone;
    phone.platformName = "Android";
    // The same sim object gives a different answer after the application is replaced, so the flag
    // must not be remembered from an earlier call.
    engine::Application::Install(std::make_unique<engine::SimulatedApplication>(phone));
    EXPECT_TRUE(sim->IsPhone());
}

}  // namespace
