/*
 * Plays a short scripted session through the real runner and reads from its printed output when
 * each scene loaded, to check the length of the crash sequence.
 */
#include "App/RunOptions.h"
#include "App/Runner.h"
#include "tests/App/RunWith.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class CrashSceneRunTest : public testhost::EngineTest {};

TEST_F(CrashSceneRunTest, TheBundledCrashShakesFifteenSecondsThenOpensTheStreet) {
    const auto path = tempRoot / "crash.json";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the runner reads it. The crash begins near 1.5 s and the street is due near 16.5 s, inside
    // the 18 s run.
    std::ofstream(path) << R"({"seconds": 18, "steps": [
        {"at": 1.0, "do": "ok"},
        {"at": 1.5, "do": "scene", "name": "ShipCrashScene"}]})";
    RunOptions options;
    std::string error;
    ASSERT_TRUE(ParseRunOptions({"--data-dir", (tempRoot / "run").string(), "--run", path.string()}, options, error))
        << error;
    std::ostringstream out, err;
    ASSERT_EQ(RunGame(options, out, err), 0) << err.str();
    const std::string printed = out.str();
    const double crash = apptest::TimeOf(printed, "scene: scene \"ShipCrashScene\" loaded");
    const double street = apptest::TimeOf(printed, "scene: scene \"StreetScene\" loaded");
    ASSERT_GT(crash, 0) << printed;
    ASSERT_GT(street, crash) << printed;
    EXPECT_NEAR(street - crash, 15.0, 0.2) << printed;
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
