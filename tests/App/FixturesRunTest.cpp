#include "tests/App/RunWith.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

namespace {

class FixturesRunTest : public testhost::EngineTest {};

// The bundled gamepad run through the base: desk lamp, radio, the doors, the keypad's wrong and
// right codes, the dark security room's switch, the VHS player before and after its power, the
// monitor's two cameras, the break-room door dragged open with the stick and the card reader
// without its card. Every line in its place, each once.
TEST_F(FixturesRunTest, TheBasesFixturesAndDevicesPlayAsANewPlayerWould) {
    std::string printed;
    ASSERT_EQ(apptest::RunWith(tempRoot / "run",
                               {"--scene", "OfficeScene", "--run", std::string(SHIPWRECK_ASSETS_DIR) + "/Runs/Fixtures.json"},
                               &printed),
              0)
        << printed;
    const std::vector<std::string> inOrder = {
        "[    0.00] scene: scene \"OfficeScene\" loaded",
        "[    0.02] hud: HealthText: 100",
        "[    0.02] hud: Inventory: Painkillers",
        "[    1.12] hud: Prompt: Use [Button West]",
        "[    1.52] sound: lamp-switch (One shot audio)",
        "[    1.52] light: DeskLamp/Bulb on",
        "[    2.62] hud: Prompt: Use [Button West]",
        "[    3.02] sound: radio-button (One shot audio)",
        "[    3.02] sound: radio-news (Radio)",
        "[    4.02] hud: Title: Door",
        "[    4.52] sound: door-open (One shot audio)",
        "[    6.12] hud: Title: Keypad",
        "[    6.12] hud: Prompt: Press 1 [Button West]",
        "[    6.32] sound: keypad-click (One shot audio)",
        "[    6.32] text: AccessCodeText: 1",
        "[    6.62] hud: Prompt: Press 2 [Button West]",
        "[    6.82] sound: keypad-click (One shot audio)",
        "[    6.82] text: AccessCodeText: 12",
        "[    7.12] hud: Prompt: Press 3 [Button West]",
        "[    7.32] sound: keypad-click (One shot audio)",
        "[    7.32] text: AccessCodeText: 123",
        "[    7.62] hud: Prompt: Enter [Button West]",
        "[    7.82] sound: keypad-denied (One shot audio)",
        "[    7.82] text: AccessCodeText: DENIED",
        "[    9.62] hud: Prompt: Press 4 [Button West]",
        "[    9.82] sound: keypad-click (One shot audio)",
        "[    9.82] text: AccessCodeText: 4",
        "[   10.12] hud: Prompt: Press 5 [Button West]",
        "[   10.32] sound: keypad-click (One shot audio)",
        "[   10.32] text: AccessCodeText: 45",
        "[   10.62] hud: Prompt: Press 1 [Button West]",
        "[   10.82] sound: keypad-click (One shot audio)",
        "[   10.82] text: AccessCodeText: 451",
        "[   11.12] hud: Prompt: Press 2 [Button West]",
        "[   11.32] sound: keypad-click (One shot audio)",
        "[   11.32] text: AccessCodeText: 4512",
        "[   11.62] hud: Prompt: Enter [Button West]",
        "[   11.82] sound: keypad-granted (One shot audio)",
        "[   11.82] sound: door-unlock (One shot audio)",
        "[   11.82] text: AccessCodeText: GRANTED",
        "[   13.02] hud: Title: Security door",
        "[   13.02] hud: Prompt: Use [Button West]",
        "[   13.52] sound: door-open (One shot audio)",
        "[   16.12] hud: Prompt: Use [Button West]",
        "[   16.52] popup: Hint: There is no power.",
        "[   20.12] hud: Title: VHS Player",
        "[   20.12] hud: Prompt: Insert Tape [Button West]",
        "[   20.52] hud: QuickMessage: POWER ON VHS PLAYER FIRST!",
        "[   23.02] hud: Prompt: Power [Button West]",
        "[   23.42] text: StateText: STAND BY",
        "[   23.42] text: TimeText: 00:00",
        "[   23.42] screen: VCRTV/Display: InsertTape",
        "[   23.42] light: VCRPlayer/VcrDisplayLight on",
        "[   25.12] hud: Prompt: Use [Button West]",
        "[   25.52] sound: monitor-on (CCTV)",
        "[   25.52] screen: CCTV/Screen: LobbyCam",
        "[   25.52] light: CCTV/PowerLamp on",
        "[   27.42] sound: monitor-channel (One shot audio)",
        "[   27.42] screen: CCTV/Screen: ArchiveCam",
        "[   29.02] hud: Title: Door",
        "[   29.73] sound: door-open (One shot audio)",
        "[   30.50] hud: Prompt: Use [Button West]",
        "[   32.12] hud: Title: Card reader",
        "[   32.12] hud: Prompt: Use [Button West]",
        "[   32.52] sound: keycard-denied (One shot audio)",
        "[   32.52] text: KeycardText: DENIED",
        "[   34.52] text: KeycardText: INSERT CARD",
    };
    size_t from = 0;
    for (const std::string& line : inOrder) {
        const size_t at = printed.find(line, from);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << printed;
        from = at + line.size();
    }
    const auto count = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = printed.find(text); at != std::string::npos; at = printed.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("sound: door-open"), 3u) << printed;
    EXPECT_EQ(count("text: AccessCodeText: DENIED"), 1u) << printed;
    EXPECT_EQ(count("text: AccessCodeText: GRANTED"), 1u) << printed;
    EXPECT_EQ(count("text: KeycardText: DENIED"), 1u) << printed;
    EXPECT_EQ(count("sound: radio-news"), 1u) << printed;
    EXPECT_EQ(count("popup: Hint: There is no power."), 1u) << printed;
    EXPECT_EQ(count("screen: CCTV/Screen: LobbyCam"), 1u) << printed;
    EXPECT_EQ(count("screen: CCTV/Screen: ArchiveCam"), 1u) << printed;
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The camera's driver on the break-room door as it lies in the base: a one-frame tap with the stick
// pushed moves nothing and plays nothing; held with the stick, the door swings open once.
TEST_F(FixturesRunTest, TheBreakRoomDoorIgnoresATapAndOpensWhenHeldWithTheStick) {
    const std::filesystem::path run = tempRoot / "door.json";
    std::ofstream(run) << R"({"seconds": 5, "fps": 60, "steps": [
        {"at": 0.5, "do": "place", "position": [0, 0, 12.6], "yaw": 0},
        {"at": 0.6, "do": "aim", "object": "BreakRoomDoor", "seconds": 0.5},
        {"at": 0.9, "do": "stick", "control": "<Gamepad>/leftStick", "value": [-1, 0]},
        {"at": 0.9, "do": "tap", "control": "<Gamepad>/buttonWest", "frames": 1},
        {"at": 1.4, "do": "stick", "control": "<Gamepad>/leftStick", "value": [0, 0]},
        {"at": 1.5, "do": "say", "text": "tapped"},
        {"at": 2.0, "do": "place", "position": [0, 0, 12.6], "yaw": 0},
        {"at": 2.1, "do": "aim", "object": "BreakRoomDoor", "seconds": 0.5},
        {"at": 2.4, "do": "press", "control": "<Gamepad>/buttonWest"},
        {"at": 2.5, "do": "stick", "control": "<Gamepad>/leftStick", "value": [-1, 0]},
        {"at": 3.5, "do": "stick", "control": "<Gamepad>/leftStick", "value": [0, 0]},
        {"at": 3.5, "do": "release", "control": "<Gamepad>/buttonWest"}
    ]})";
    std::string printed;
    ASSERT_EQ(apptest::RunWith(tempRoot / "run", {"--scene", "OfficeScene", "--run", run.string()}, &printed), 0) << printed;
    const size_t tapped = printed.find("note: tapped");
    ASSERT_NE(tapped, std::string::npos) << printed;
    const size_t open = printed.find("sound: door-open");
    ASSERT_NE(open, std::string::npos) << "held, it opens\n" << printed;
    EXPECT_GT(open, tapped) << "the tap moved it\n" << printed;
    EXPECT_EQ(printed.find("sound: door-open", open + 1), std::string::npos) << "opened once\n" << printed;
}

}  // namespace
