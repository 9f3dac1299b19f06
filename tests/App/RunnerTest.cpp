#include "App/RunOptions.h"
#include "App/Runner.h"
#include "Engine/Input/InputSystem.h"
#include "tests/Host/LoopbackServer.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cctype>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

struct OptionCase {
    std::vector<std::string> args;
    bool ok;
    std::string errorPart;
};

class RunOptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(RunOptionsTest, ParsesOrExplains) {
    const OptionCase& c = GetParam();
    RunOptions options;
    std::string error;
    EXPECT_EQ(ParseRunOptions(c.args, options, error), c.ok) << error;
    if (!c.ok) {
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, RunOptionsTest, ::testing::Values(
    OptionCase{{}, true, ""},
    OptionCase{{"--data-dir", "d", "--scene", "StreetScene", "--run", "r.json", "--seconds", "2.5"}, true, ""},
    OptionCase{{"--seconds", "-1"}, false, "positive number"},
    OptionCase{{"--seconds", "1,5"}, false, "positive number"},
    OptionCase{{"--seconds"}, false, "needs a value"},
    OptionCase{{"--scene", ""}, false, "needs a value"},
    OptionCase{{"--frobnicate"}, false, "unknown argument"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) {
        std::string name = "Case" + std::to_string(info.index) + (info.param.ok ? "_Accepts" : "_Refuses");
        for (const std::string& arg : info.param.args) {
            std::string word;
            for (char c : arg)
                if (std::isalnum(static_cast<unsigned char>(c))) word += c;
            if (!word.empty()) name += "_" + word;
        }
        return name;
    });

class RunnerTest : public testhost::EngineTest {
protected:
    int Run(std::vector<std::string> args) {
        RunOptions options;
        std::string error;
        args.insert(args.begin(), {"--data-dir", (tempRoot / "run").string()});
        EXPECT_TRUE(ParseRunOptions(args, options, error)) << error;
        out.str("");
        err.str("");
        return RunGame(options, out, err);
    }
    std::string WriteRun(const std::string& text) {
        auto path = tempRoot / "run.json";
        std::ofstream(path) << text;
        return path.string();
    }
    std::ostringstream out, err;
};

TEST_F(RunnerTest, DefaultRunLoadsTheStartSceneAndEndsCleanly) {
    EXPECT_EQ(Run({"--seconds", "1"}), 0) << err.str();
    EXPECT_NE(out.str().find("scene \"Splash\" loaded"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("end of run"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(tempRoot / "run" / "Preferences.json"));
}

TEST_F(RunnerTest, BundledRunShowsTheStartUpRoadAndTheHud) {
    EXPECT_EQ(Run({}), 0) << err.str();
    const std::string text = out.str();
    for (const char* line : {"popup: TermsFlow", "info: services initialised", "scene: scene \"ShipStartScene\" loaded",
                             "info: input ready", "ObjectiveNotice: Find a way off the deck", "popup: Hint: Press",
                             "hud: Game paused", "hud: Game resumed", "hud: Inventory shown", "hud: Inventory hidden"})
        EXPECT_NE(text.find(line), std::string::npos) << "missing \"" << line << "\" in\n" << text;
    EXPECT_LT(text.find("Game paused"), text.find("Game resumed"));
    // A HUD line is printed once, when it shows.
    auto count = [&text](const std::string& line) {
        int n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("hud: ObjectiveNotice: Find a way off the deck"), 1) << text;
    EXPECT_EQ(count("popup: Hint: Press"), 1) << text;
    EXPECT_EQ(text.find("{0}"), std::string::npos) << text;
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(RunnerTest, BadRunFileOrSceneIsAClearFailure) {
    EXPECT_EQ(Run({"--run", WriteRun("{ \"steps\": [ {\"at\": 1, \"do\": \"dance\"} ] }")}), 1);
    EXPECT_NE(err.str().find("unknown action \"dance\""), std::string::npos) << err.str();
    EXPECT_EQ(Run({"--run", WriteRun("{ not json")}), 1);
    EXPECT_NE(err.str().find("not valid JSON"), std::string::npos) << err.str();
    EXPECT_EQ(Run({"--scene", "Atlantis", "--seconds", "1"}), 1);
    EXPECT_NE(err.str().find("Atlantis"), std::string::npos);
}

TEST_F(RunnerTest, RunFileStepsHappenAtTheirTimes) {
    std::string run = WriteRun(R"({ "seconds": 2, "steps": [
        { "at": 0.5, "do": "say", "text": "half a second" },
        { "at": 1.0, "do": "press", "control": "<Keyboard>/e" },
        { "at": 1.5, "do": "quit" } ] })");
    EXPECT_EQ(Run({"--run", run}), 0) << err.str();
    EXPECT_NE(out.str().find("[    0.50] note: half a second"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("[    1.50] end of run"), std::string::npos) << out.str();
}

TEST_F(RunnerTest, MetricsUrlPostsTheRunsTelemetryBatchesThere) {
    testhost::LoopbackServer loopback;
    httplib::Server& server = loopback.server();
    std::mutex mutex;
    std::vector<std::string> bodies;
    server.Post("/add", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        bodies.push_back(req.body);
        res.set_content("{}", "application/json");
    });
    int port = loopback.Start();
    ASSERT_GT(port, 0);
    // Going to the background flushes at once; the quit flush sends the rest.
    std::string run = WriteRun(R"({ "seconds": 2, "steps": [
        { "at": 0.5, "do": "ok" },
        { "at": 1.0, "do": "background", "value": true },
        { "at": 1.1, "do": "background", "value": false } ] })");
    int code = Run({"--run", run, "--metrics-url", "http://127.0.0.1:" + std::to_string(port) + "/add"});
    loopback.Stop();
    EXPECT_EQ(code, 0) << err.str();
    std::lock_guard lock(mutex);
    ASSERT_FALSE(bodies.empty()) << err.str();
    EXPECT_NE(bodies.front().find("\"Metrics\":["), std::string::npos) << bodies.front();
    EXPECT_NE(bodies.front().find("\"Type\":\"OpenPopUp\""), std::string::npos) << bodies.front();
}

}  // namespace
