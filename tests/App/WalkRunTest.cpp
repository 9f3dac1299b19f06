/*
 * Writes a small JSON run file, plays it through RunGame and judges the result by the exit code
 * and the printed text. The walk tests place the player, send it to a point and read its position
 * back from the output; the bad-step cases expect the run to be turned down before anything plays.
 */
#include "App/RunOptions.h"
#include "App/Runner.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs on the bridge of the ship's start scene: a 12 × 8 m room with the console ahead of its
// middle, the player set down at a known point before each walk.
class WalkRunTest : public testhost::EngineTest {
protected:
    // Puts two fixed steps before the caller's, which makes the caller's first step number 3 in
    // error messages. The steps go in as raw JSON without the surrounding brackets. Returns the
    // exit code of RunGame.
    int Run(const std::string& steps, double seconds) {
        const auto path = tempRoot / "walk.json";
        std::ofstream(path) << R"({"seconds": )" << seconds << R"(, "steps": [
            {"at": 1.0, "do": "ok"},
            {"at": 1.5, "do": "scene", "name": "ShipStartScene"},)"
                            << steps << "]}";
        RunOptions options;
        std::string error;
        EXPECT_TRUE(ParseRunOptions({"--data-dir", (tempRoot / "run").string(), "--run", path.string()}, options, error))
            << error;
        // Cleared for each run, because one test runs twice and PointAfter takes the first match
        // in the text.
        out.str("");
        err.str("");
        return RunGame(options, out, err);
    }
    // The point of the first printed line holding `prefix` followed by "(x, y, z)".
    bool PointAfter(const std::string& prefix, float& x, float& y, float& z) const {
        // Returns true only if the prefix is found and all three numbers are read; otherwise the
        // outputs must not be relied on.
        const std::string text = out.str();
        const size_t at = text.find(prefix);
        return at != std::string::npos &&
               std::sscanf(text.c_str() + at + prefix.size(), "(%f, %f, %f)", &x, &y, &z) == 3;
    }

    std::ostringstream out, err;
};

TEST_F(WalkRunTest, AWalkReachesItsPointWhicheverWayThePlayerFaces) {
    // Facing east, the point lies behind and to the left.
    ASSERT_EQ(Run(R"(
        {"at": 2.0, "do": "place", "position": [0, 0, -2], "yaw": 90},
        {"at": 2.1, "do": "walk", "to": [-3, 1]},
        {"at": 2.2, "do": "say", "text": "walking"},
        {"at": 4.5, "do": "where"})", 4.6), 0) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("[    2.20] note: walking"), std::string::npos) << "a walk holds no later step back\n" << text;
    float x = 0, y = 0, z = 0;
    ASSERT_TRUE(PointAfter("player: at ", x, y, z)) << text;
    // The target is (-3, 1), so adding 3 and taking 1 away gives the offset from it. The walk must
    // end between 0.2 and 0.3 from the point.
    EXPECT_LE(std::hypot(x + 3, z - 1), 0.3f) << text;
    EXPECT_GE(std::hypot(x + 3, z - 1), 0.2f) << "stops as soon as it is near, it does not walk on\n" << text;
    EXPECT_EQ(text.find("walk stopped short"), std::string::npos) << text;
    EXPECT_FALSE(logs.Contains("[Run]")) << "no step failed\n" << logs.Dump();
}

TEST_F(WalkRunTest, AWalkIntoTheConsoleStopsShortWithANoteAndLetsTheStickGo) {
    ASSERT_EQ(Run(R"(
        {"at": 2.0, "do": "place", "position": [0, 0, -2], "yaw": 0},
        {"at": 2.1, "do": "walk", "to": [0, 10]},
        {"at": 7.0, "do": "where"})", 7.1), 0) << err.str();
    const std::string text = out.str();
    float x = 0, y = 0, z = 0;
    ASSERT_TRUE(PointAfter("note: walk stopped short at ", x, y, z)) << text;
    EXPECT_LT(z, 3.0f) << "held by the console\n" << text;
    EXPECT_GT(z, 1.0f) << text;
    const size_t note = text.find("note: walk stopped short");
    // Searches back from the note to the bracket that opens its line and reads the 8 characters
    // after it: "[    2.20]" gives "    2.20", and stod skips the blanks.
    const double stamp = std::stod(text.substr(text.rfind('[', note) + 1, 8));
    EXPECT_LT(stamp, 6.0) << "a second without progress, not the 30 s limit\n" << text;
    float wx = 0, wy = 0, wz = 0;
    ASSERT_TRUE(PointAfter("player: at ", wx, wy, wz)) << text;
    EXPECT_LT(std::hypot(wx - x, wz - z), 0.06f) << "the stick was let go\n" << text;
}

TEST_F(WalkRunTest, ARunningWalkHoldsTheRunControlAndCoversMoreGround) {
    // Starts at x = -5, so x + 5 is the distance covered. The walk starts at 2.1 s and is read at
    // 3.1 s, one second in, with the target 10 m off so that neither walk nor run arrives and
    // stops early.
    auto covered = [this](bool run) {
        EXPECT_EQ(Run(std::string(R"(
            {"at": 2.0, "do": "place", "position": [-5, 0, -3], "yaw": 90},
            {"at": 2.1, "do": "walk", "to": [5, -3], "run": )") + (run ? "true" : "false") + R"(},
            {"at": 3.1, "do": "where"})", 3.2), 0) << err.str();
        float x = 0, y = 0, z = 0;
        EXPECT_TRUE(PointAfter("player: at ", x, y, z)) << out.str();
        return x + 5;
    };
    const float walked = covered(false);
    const float ran = covered(true);
    EXPECT_GT(walked, 2.0f);
    EXPECT_LT(walked, 3.2f) << "a second at walking speed";
    EXPECT_GT(ran, walked + 1.5f);
}

// The error text is searched for within the output, so a row may give just the telling part of the
// message.
struct BadWalk {
    const char* name;
    const char* step;
    const char* error;
};

class BadWalkTest : public WalkRunTest, public ::testing::WithParamInterface<BadWalk> {};

TEST_P(BadWalkTest, FailsWhenTheFileLoads) {
    const BadWalk& c = GetParam();
    // The exit code is 1 for a file that does not load, where the walks above end with 0.
    EXPECT_EQ(Run(c.step, 3), 1);
    EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
    EXPECT_EQ(out.str().find("loaded"), std::string::npos) << "nothing played\n" << out.str();
}

// Each row breaks one rule of the step: a missing point, three numbers, a text in place of a
// number, 1e9 against the limit of 100000, 1 in place of true, and a member that is not known.
INSTANTIATE_TEST_SUITE_P(
    Steps, BadWalkTest,
    ::testing::Values(
        BadWalk{"no_point", R"({"at": 2, "do": "walk"})", "step 3 (\"walk\"): needs a \"to\" [x, z]"},
        BadWalk{"three_numbers", R"({"at": 2, "do": "walk", "to": [1, 0, 2]})", "needs a \"to\" [x, z]"},
        BadWalk{"text_number", R"({"at": 2, "do": "walk", "to": ["1", 2]})", "needs a \"to\" [x, z]"},
        BadWalk{"far_away", R"({"at": 2, "do": "walk", "to": [1e9, 2]})", "each within 100000"},
        BadWalk{"run_not_bool", R"({"at": 2, "do": "walk", "to": [1, 2], "run": 1})", "needs a boolean \"run\""},
        BadWalk{"unknown_member", R"({"at": 2, "do": "walk", "to": [1, 2], "speed": 3})", "unknown member \"speed\""}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

}  // namespace
