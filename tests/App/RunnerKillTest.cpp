#include "App/RunOptions.h"
#include "App/Runner.h"
#include "tests/App/RunWith.h"
#include "Core/Base/Managers/Json/SerializationSettings.h"
#include "Core/Base/Managers/MainScripts/SerializationHelper.h"
#include "Engine/Core/Assets.h"
#include "Engine/Core/Runtime.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <signal.h>

namespace {

using apptest::ReadRaw;
using apptest::RunWith;

struct KillCase {
    const char* name;
    const char* step;  // the kill step of the run
    bool leavesHalfAFile;
};

class RunnerKillTest : public testhost::EngineTest, public ::testing::WithParamInterface<KillCase> {};

// The killed run is a child process; what it left on disk is read by the parent. The child
// re-runs this test from its start, so the folder comes through the environment and the earlier
// run happens in the parent only.
TEST_P(RunnerKillTest, KillEndsTheProcessAndLeavesEarlierFilesAsTheyWere) {
    const KillCase& c = GetParam();
    constexpr const char* FolderVariable = "SHIPWRECK_KILL_TEST_DATA";
    const char* inherited = std::getenv(FolderVariable);
    const std::filesystem::path data = inherited ? std::filesystem::path(inherited) : tempRoot / "run";
    const std::filesystem::path runFile = data.parent_path() / "kill.json";
    std::string before;
    if (!inherited) {
        ASSERT_EQ(RunWith(data, {"--seconds", "1"}), 0);
        before = ReadRaw(data / "Preferences.json");
        ASSERT_FALSE(before.empty());
        std::ofstream(runFile) << R"({ "seconds": 2, "steps": [ )" << c.step << " ] }";
        ::setenv(FolderVariable, data.c_str(), 1);
    }

    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The child's own temporary folder would outlive it: the kill skips its tear-down.
            std::error_code ec;
            std::filesystem::remove_all(tempRoot, ec);
            RunWith(data, {"--run", runFile.string()});
        },
        ::testing::KilledBySignal(SIGKILL), "");
    GTEST_FLAG_SET(death_test_style, style);
    ::unsetenv(FolderVariable);

    EXPECT_EQ(ReadRaw(data / "Preferences.json"), before);
    int temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data))
        if (entry.path().filename().string().starts_with(".Preferences.json.")) ++temporaries;
    EXPECT_EQ(temporaries, c.leavesHalfAFile ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunnerKillTest,
    ::testing::Values(KillCase{"Now", R"({"at": 0.5, "do": "kill"})", false},
                      KillCase{"DuringTheNextMatchingWrite", R"({"at": 0.1, "do": "kill", "during": "Preferences.*"})",
                               true}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

class RunnerSaveKeyTest : public testhost::EngineTest {};

// The key reaches the scenes' save settings only: the shared asset keeps its authored values and
// the key is never printed.
TEST_F(RunnerSaveKeyTest, TheKeyIsNeitherPrintedNorWrittenIntoTheSettingsAsset) {
    const std::string key = "k3y-0f-sixteen-b";
    const std::filesystem::path asset = std::filesystem::path(SHIPWRECK_ASSETS_DIR) / "Settings/SerializationSettings.json";
    const std::string authored = ReadRaw(asset);
    std::vector<std::pair<bool, std::string>> seen;
    const int token = engine::Runtime::Get().sceneLoaded.Subscribe([&](engine::Scene&) {
        if (auto s = Kestrane::Helpers::SerializationHelper::Settings()) seen.emplace_back(s->EncryptData, s->EncryptionKey);
    });
    std::string printed;
    ASSERT_EQ(RunWith(tempRoot / "run", {"--seconds", "1", "--save-key", key, "--scene", "ShipScene"}, &printed), 0)
        << printed;
    engine::Runtime::Get().sceneLoaded.Unsubscribe(token);
    EXPECT_EQ(seen, (std::vector<std::pair<bool, std::string>>{{true, key}}));
    EXPECT_EQ(printed.find(key), std::string::npos) << printed;
    EXPECT_EQ(ReadRaw(asset), authored);
    auto settings = engine::Assets::Load<Kestrane::Helpers::SerializationSettings>("Settings/SerializationSettings");
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->EncryptData);
    EXPECT_EQ(settings->EncryptionKey, "shipwreck-tests!");
}

}  // namespace
