/*
 * Drives the simulated vibrator through one sequence of calls and checks that inits and buzzes are
 * recorded separately and that lengths of zero or less leave a log line but no buzz.
 */
#include "Engine/Platform/Vibrator.h"

#include "Engine/Platform/SimulatedVibrator.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Buzz = engine::SimulatedVibrator::Buzz;

class VibratorTest : public testhost::EngineTest {};

TEST_F(VibratorTest, RecordsInitsAndBuzzesInOrder) {
    auto& vibrator = dynamic_cast<engine::SimulatedVibrator&>(engine::Vibrator::Instance());
    vibrator.Init();
    vibrator.VibrateOnce(30);
    vibrator.VibratePeek();
    vibrator.VibrateOnce(0);   // refused by the phone: nothing buzzes
    vibrator.VibrateOnce(-4);
    EXPECT_EQ(vibrator.InitCount(), 1);
    // A peek sets the flag and carries length 0.
    EXPECT_EQ(vibrator.Buzzes(), (std::vector<Buzz>{{false, 30}, {true, 0}}));
    EXPECT_TRUE(logs.Contains("[Vibrator] VibrateOnce(30)"));
    EXPECT_TRUE(logs.Contains("[Vibrator] VibratePeek()"));
    EXPECT_EQ(logs.Count("ignored: the length must be positive"), 2);
}

}  // namespace
