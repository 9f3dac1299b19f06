/*
 * Checks when a run script's steps fire if some of them wait for a printed line. The fixture loads
 * steps that record their name and time, and Play hands the script lines and clock values frame by
 * frame, so no game is needed. Each test then compares the recorded order and times.
 */
#include "App/RunScript.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Steps that note when they ran; the test plays the printed lines and the clock by hand.
class RunScriptAfterTest : public ::testing::Test {
protected:
    void Load(const std::string& steps) {
        // The action has to be defined before the script is loaded with steps that use it. It
        // stores the fixture's clock at the moment the step runs.
        script.Define("mark", [this](const RunScript::Json& step, std::string&) {
            ran.emplace_back(step["name"].get<std::string>(), now);
            return true;
        });
        std::string error;
        ASSERT_TRUE(script.Load(RunScript::Json::parse(R"({"steps": )" + steps + "}"), error)) << error;
    }
    // Plays time forward in 0.1 s frames up to `until`, printing `line` at `at`.
    void Play(double until, const std::string& line = "", double at = -1) {
        // The clock carries over between calls, so a second Play goes on where the first stopped.
        // The small margins absorb the error that builds up from adding 0.1.
        for (; now < until + 1e-9; now += 0.1) {
            // The window is one frame wide, so the line is printed once, and before that frame's
            // due steps run.
            if (!line.empty() && now >= at - 1e-9 && now < at + 0.1 - 1e-9) script.Printed(line, now);
            script.RunDue(now);
        }
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& [name, at] : ran) out.push_back(name);
        return out;
    }
    double When(const std::string& name) const {
        for (const auto& [n, at] : ran)
            if (n == name) return at;
        return -1;
    }

    RunScript script;
    std::vector<std::pair<std::string, double>> ran;
    double now = 0;
};

TEST_F(RunScriptAfterTest, AStepCountsFromTheFirstLineHoldingItsTextAndLaterStepsWaitBehindIt) {
    Load(R"([{"at": 1, "do": "mark", "name": "before"},
             {"at": 0.5, "do": "mark", "name": "aim", "after": "strikes you"},
             {"at": 0.6, "do": "mark", "name": "fire", "after": "strikes you"},
             {"at": 2, "do": "mark", "name": "behind"}])");
    Play(3);
    EXPECT_EQ(Names(), std::vector<std::string>{"before"}) << "nothing printed yet";

    // The line at 4 s makes "aim" due at 4.5 and "fire" at 4.6.
    Play(5, "info: Zombie3 strikes you", 4);
    Play(9, "info: Zombie3 strikes you", 8);  // a second strike moves nothing
    EXPECT_EQ(Names(), (std::vector<std::string>{"before", "aim", "fire", "behind"}));
    EXPECT_NEAR(When("aim"), 4.5, 1e-6);
    EXPECT_NEAR(When("fire"), 4.6, 1e-6);
    EXPECT_NEAR(When("behind"), 4.6, 1e-6) << "due long ago, it runs as soon as the steps ahead of it have";
}

TEST_F(RunScriptAfterTest, ALinePrintedWhileAnEarlierStepWaitsStillCounts) {
    Load(R"([{"at": 3, "do": "mark", "name": "first"},
             {"at": 0.5, "do": "mark", "name": "then", "after": "wakes"}])");
    // The line at 1 s makes "then" due at 1.5, while "first" holds the queue until 3.
    Play(4, "info: Zombie3 wakes", 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "then"}));
    EXPECT_NEAR(When("then"), 3, 1e-6) << "due at 1.5, it waits behind the step before it";
}

TEST_F(RunScriptAfterTest, ALineNeverPrintedHoldsTheStepAndAllAfterIt) {
    Load(R"([{"at": 1, "do": "mark", "name": "first"},
             {"at": 0, "do": "mark", "name": "never", "after": "dies"},
             {"at": 2, "do": "mark", "name": "behind"}])");
    // This line does not contain "dies", so the waiting step stays put for all 20 seconds.
    Play(20, "info: Zombie3 is hit", 5);
    EXPECT_EQ(Names(), std::vector<std::string>{"first"});
}

}  // namespace
