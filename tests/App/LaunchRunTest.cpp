#include "App/RunOptions.h"
#include "App/Runner.h"
#include "tests/App/RunWith.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class LaunchRunTest : public testhost::EngineTest {};

// A new player: after the terms the splash opens the bridge by itself; Use at the lever pulls it
// for a second, the launch runs 11.3 s into the crash, and 15 s later the street opens on the
// player's wake-up spot.
TEST_F(LaunchRunTest, ANewPlayersLeverLeadsThroughTheCrashIntoTheStreet) {
    const auto path = tempRoot / "launch.json";
    std::ofstream(path) << R"({"seconds": 34, "steps": [
        {"at": 1.0, "do": "ok"},
        {"at": 0.5, "after": "scene: scene \"ShipStartScene\" loaded", "do": "place", "position": [0, 0, 1.5], "yaw": 0},
        {"at": 0.6, "after": "scene: scene \"ShipStartScene\" loaded", "do": "aim", "object": "LaunchControl", "seconds": 1},
        {"at": 1.0, "after": "scene: scene \"ShipStartScene\" loaded", "do": "tap", "control": "<Gamepad>/buttonWest", "frames": 3},
        {"at": 1.0, "after": "scene: scene \"StreetScene\" loaded", "do": "where"}]})";
    std::string printed;
    ASSERT_EQ(apptest::RunWith(tempRoot / "run", {"--run", path.string()}, &printed), 0) << printed;

    const double bridge = apptest::TimeOf(printed, "scene: scene \"ShipStartScene\" loaded");
    const double crash = apptest::TimeOf(printed, "scene: scene \"ShipCrashScene\" loaded");
    const double street = apptest::TimeOf(printed, "scene: scene \"StreetScene\" loaded");
    ASSERT_GT(bridge, 1.0) << printed;
    EXPECT_LT(bridge, 1.5) << "the splash routes at once after the terms\n" << printed;
    ASSERT_GT(crash, bridge) << printed;
    // Use at bridge + 1 s, the pull 1 s, then shake, siren, fade: 11.3 s.
    EXPECT_NEAR(crash - (bridge + 1.0), 12.3, 0.2) << printed;
    ASSERT_GT(street, crash) << printed;
    EXPECT_NEAR(street - crash, 15.0, 0.2) << printed;
    EXPECT_NE(printed.find("player: at (0.00, 0.08, -32.00) Stand"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("StreetScene\" loaded", printed.find("StreetScene\" loaded") + 1), std::string::npos)
        << "the street opens once\n" << printed;
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
