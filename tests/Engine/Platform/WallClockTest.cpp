/*
 * Checks the clock in its two modes: injected, where time moves by Advance or by host frames, and
 * system, where Advance has no effect. Times are compared as text or as exact ticks, so a small
 * rounding error in the summed steps would show. Refused input must leave both the time and the
 * local offset untouched.
 */
#include "Engine/Platform/WallClock.h"

#include "Engine/Core/Time.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using engine::NumberText;
using engine::WallClock;
using namespace std::chrono_literals;

class WallClockTest : public testhost::EngineTest {};

TEST_F(WallClockTest, StartedClockMovesWithHostFramesAndKeepsTheLocalOffset) {
    ASSERT_TRUE(WallClock::Start("2026-01-05T10:00:00Z", 120min));
    EXPECT_EQ(NumberText::FormatIsoUtc(WallClock::UtcNow()), "2026-01-05T10:00:00.0000000Z");
    EXPECT_EQ(NumberText::FormatSortable(WallClock::LocalNow()), "2026-01-05 12:00:00");
    EXPECT_EQ(WallClock::LocalOffset(), 120min);

    frameDelta = 1.0f / 60.0f;
    Step(60 * 90);  // 90 s of frames at 1/60 s: no drift from summing the deltas
    EXPECT_EQ(NumberText::FormatSortable(WallClock::UtcNow()), "2026-01-05 10:01:30");

    // Time scale 0 stops play time, not the clock on the wall.
    engine::Time::SetTimeScale(0);
    frameDelta = 1.0f;
    Step(30);
    // Thirty frames of one second carry the clock from 10:01:30 to 10:02:00 although the time
    // scale is 0.
    EXPECT_EQ(NumberText::FormatSortable(WallClock::UtcNow()), "2026-01-05 10:02:00");
}

TEST_F(WallClockTest, LongRunsCrossMidnightToTheTick) {
    // Three whole days lead to 23:59:59.5 on 8 January, and the two quarter seconds then reach
    // midnight of 9 January exactly.
    WallClock::Inject(*NumberText::ParseIsoUtc("2026-01-05T23:59:59.5Z"));
    for (int i = 0; i < 3; ++i) WallClock::Advance(86400.0);  // folding days into the base
    WallClock::Advance(0.25);
    WallClock::Advance(0.25);
    EXPECT_EQ(NumberText::FormatIsoUtc(WallClock::UtcNow()), "2026-01-09T00:00:00.0000000Z");
}

TEST_F(WallClockTest, BadInputLeavesTheClockAsItWas) {
    const auto before = WallClock::UtcNow();
    EXPECT_FALSE(WallClock::Start("next tuesday"));
    EXPECT_TRUE(logs.Contains("[WallClock] clock \"next tuesday\" is not an ISO UTC time"));
    EXPECT_EQ(WallClock::UtcNow(), before);

    // NaN compares false with every number, so a check written as "less than zero" would let it
    // through.
    for (double bad : {-5.0, std::nan(""), std::numeric_limits<double>::infinity(), 0.0}) WallClock::Advance(bad);
    EXPECT_EQ(WallClock::UtcNow(), before);

    // 15 hours are 900 minutes and are refused, which leaves the offset at 0. Negative offsets are
    // valid, as the -5h below shows.
    WallClock::SetLocalOffset(15h);
    EXPECT_EQ(WallClock::LocalOffset(), 0min);
    EXPECT_TRUE(logs.Contains("local offset of 900 minutes refused"));
    WallClock::SetLocalOffset(-5h);
    EXPECT_EQ(WallClock::LocalOffset(), -300min);
}

TEST_F(WallClockTest, SystemClockIgnoresAdvance) {
    WallClock::UseSystemClock();
    EXPECT_FALSE(WallClock::IsInjected());
    // Floored to the clock's own tick before the subtraction below. Had the advance been applied,
    // the difference would be about 365 days.
    const auto system = std::chrono::system_clock::now();
    WallClock::Advance(365.0 * 86400.0);
    // Within a minute of the system's time, so the advance was not applied.
    EXPECT_LT(std::chrono::abs(WallClock::UtcNow() - std::chrono::floor<WallClock::Ticks>(system)), 1min);
}

}  // namespace
