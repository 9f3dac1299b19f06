#include "App/RunOptions.h"
#include "App/Runner.h"
#include "tests/App/RunWith.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using apptest::ReadRaw;
using apptest::RunWith;

const std::filesystem::path MenusRun = std::filesystem::path(SHIPWRECK_ASSETS_DIR) / "Runs/Menus.json";

// Each line found after the one before it; the first one missing is named.
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = text.find(line, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << line << "\" missing (or out of order) in\n" << text;
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

// The logged errors that name a part (the rig's own gaps are not this run's concern).
int ErrorsNaming(const std::vector<std::string>& errors, const std::string& part) {
    int n = 0;
    for (const std::string& e : errors) n += e.find(part) != std::string::npos;
    return n;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string WriteRun(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
    return path.string();
}

const std::vector<std::string> BundledLines = {
    "hud: Game paused",
    "hud: VolumeValue: 1",
    "hud: VolumeValue: 0.9",
    "note: the controls tab, Use rebound to the north button",
    "hud: Control: Press button...",
    "hud: DuplicateText: Examine already uses this button. Share it?",
    "note: share it, apply, resume",
    "hud: Control: Button North",
    "file: UserInputs.xml written",
    "hud: Game resumed",
    "note: into the lobby's cutscene volume; pause is ignored while it plays",
    "scene: cutscene \"office-intro\" started",
    "scene: cutscene \"office-intro\" ended",
    "note: pause, and cancel resumes",
    "hud: Game paused",
    "hud: Game resumed",
    "player: at (0.00, 0.00, 7.00) Stand",
};

// The pause menu again on the folder the bundled run left: the settings page, one step down, apply.
const char* VolumeDownAndApply = R"({ "seconds": 4, "steps": [
    { "at": 1.0, "do": "tap", "control": "<Gamepad>/start", "frames": 2 },
    { "at": 1.5, "do": "click", "name": "SettingsButton" },
    { "at": 2.0, "do": "tap", "control": "<Gamepad>/dpad/left", "frames": 2 },
    { "at": 2.5, "do": "click", "name": "ApplyButton" },
    { "at": 3.0, "do": "click", "name": "ResumeButton" } ] })";

class MenusRunTest : public testhost::EngineTest {};

// The bundled run: the volume one pad step down, Use shared with Examine on the north button, both
// files written by the apply; pause is ignored while the lobby's cutscene plays, Cancel resumes.
TEST_F(MenusRunTest, TheBundledRunChangesTheVolumeSharesTheNorthButtonAndPlaysTheLobbyCutscene) {
    const std::filesystem::path data = tempRoot / "run";
    std::string printed;
    ASSERT_EQ(RunWith(data, {"--run", MenusRun.string()}, &printed), 0) << printed;
    EXPECT_TRUE(InOrder(printed, BundledLines));
    // The apply writes both files in one frame, in either order.
    EXPECT_TRUE(InOrder(printed, {"note: share it, apply, resume", "file: Settings.xml written", "hud: Game resumed"}));
    EXPECT_EQ(Count(printed, "hud: Game paused"), 2) << printed;
    EXPECT_EQ(Count(printed, "hud: VolumeValue:"), 2) << "one pad push is one step\n" << printed;
    EXPECT_EQ(Count(printed, "file: Settings.xml written"), 1) << printed;
    const std::string settings = ReadRaw(data / "Data" / "Settings.xml");
    EXPECT_NE(settings.find("<Option Name=\"master_volume\" Value=\"0.9\" />"), std::string::npos) << settings;
    EXPECT_NE(settings.find("<Option Name=\"vsync\" Value=\"True\" />"), std::string::npos) << settings;
    EXPECT_EQ(ErrorsNaming(logs.Errors(), ".xml"), 0) << logs.Dump();
    EXPECT_EQ(ErrorsNaming(logs.Errors(), "Menu"), 0) << logs.Dump();
    // The cutscene gives the player back with the interaction scripts found on active cameras.
    EXPECT_EQ(ErrorsNaming(logs.Errors(), "LockScript"), 0) << logs.Dump();
}

// A second start restores the stored volume to the slider, so its step and apply go on from there.
TEST_F(MenusRunTest, ASecondRunOnTheSameFolderStartsFromTheStoredVolumeAndAppliesItsOwnStep) {
    const std::filesystem::path data = tempRoot / "run";
    std::string printed;
    ASSERT_EQ(RunWith(data, {"--run", MenusRun.string()}, &printed), 0) << printed;
    ASSERT_EQ(RunWith(data, {"--scene", "OfficeScene", "--run", WriteRun(tempRoot / "again.json", VolumeDownAndApply)},
                      &printed),
              0)
        << printed;
    EXPECT_TRUE(InOrder(printed, {"hud: VolumeValue: 0.9", "hud: VolumeValue: 0.8", "file: Settings.xml written"}));
    EXPECT_EQ(Count(printed, "hud: VolumeValue: 1"), 0) << printed;
    const std::string settings = ReadRaw(data / "Data" / "Settings.xml");
    EXPECT_NE(settings.find("<Option Name=\"master_volume\" Value=\"0.8\" />"), std::string::npos) << settings;
    EXPECT_EQ(ErrorsNaming(logs.Errors(), ".xml"), 0) << logs.Dump();
    EXPECT_EQ(ErrorsNaming(logs.Errors(), "Menu"), 0) << logs.Dump();
}

// A damaged Settings.xml is named once by each scene that reads it (the bridge the splash opens, then
// the run's own scene); the options keep their defaults and the apply writes a good file.
TEST_F(MenusRunTest, ABrokenSettingsFilePlaysOnWithTheDefaultsAndIsRewrittenByTheApply) {
    const std::filesystem::path data = tempRoot / "run";
    std::filesystem::create_directories(data / "Data");
    std::ofstream(data / "Data" / "Settings.xml", std::ios::binary) << "<Settings><Audio><Option Name=\"master_vol";
    std::string printed;
    ASSERT_EQ(RunWith(data, {"--run", MenusRun.string()}, &printed), 0) << printed;
    EXPECT_TRUE(InOrder(printed, BundledLines));
    EXPECT_EQ(ErrorsNaming(logs.Errors(), "Settings.xml"), 2) << logs.Dump();
    const std::string settings = ReadRaw(data / "Data" / "Settings.xml");
    EXPECT_NE(settings.find("<Option Name=\"master_volume\" Value=\"0.9\" />"), std::string::npos) << settings;
}

}  // namespace
