/*
 * Checks which time scales are accepted, clamped or refused, and that frames still run and time
 * stays finite afterwards.
 */
#include "Engine/Core/Time.h"

#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct ScaleCase {
    const char* name;
    float asked;
    float expected;
    bool logged;
};

class TimeScaleTest : public testhost::EngineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleTest, StaysWithinWhatAFrameCanRun) {
    const ScaleCase& c = GetParam();
    // A start value that no other case expects shows that NaN is refused and the old scale kept,
    // not replaced by 0 or 1. Clearing the log leaves only messages from the tested call.
    engine::Time::SetTimeScale(0.5f);
    logs.Clear();
    engine::Time::SetTimeScale(c.asked);
    EXPECT_EQ(engine::Time::timeScale(), c.expected);
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Warning) > 0, c.logged) << logs.Dump();
    Step(2);  // a frame at the clamped scale ends: bounded fixed steps
    EXPECT_TRUE(std::isfinite(engine::Time::time()));
}

// Negative scales become 0 without a warning; values above 100 become 100 with one.
INSTANTIATE_TEST_SUITE_P(
    Scales, TimeScaleTest,
    ::testing::Values(ScaleCase{"Paused", 0, 0, false}, ScaleCase{"Slow", 0.25f, 0.25f, false},
                      ScaleCase{"Negative", -3, 0, false}, ScaleCase{"AtTheBound", 100, 100, false},
                      ScaleCase{"Huge", 1e6f, 100, true},
                      ScaleCase{"Infinite", std::numeric_limits<float>::infinity(), 100, true},
                      ScaleCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0.5f, true}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

}  // namespace
