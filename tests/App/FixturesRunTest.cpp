/*
 * Plays scripted gamepad runs through the office scene and checks the text they print. Each test
 * passes a JSON run to RunWith, requires the result 0 and then searches the captured output. The
 * long run is compared with a list of timestamped lines in order and with totals for lines that
 * must not repeat. The short run writes its own script and tells a tap on the break-room door from
 * a hold by where the door's sound falls in the output.
 */
#include "tests/App/RunWith.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

namespace {

class FixturesRunTest : public testhost::EngineTest {};

// The bundled gamepad run through the base: desk lamp, radio, the doors, the archive's revolver
// taken and its zombie shot, the keypad's wrong and right codes (which wake the corridor's zombie,
// shot in its turn), the dark security room's switch, the VHS player before and after its power, the
// monitor's two cameras, the break-room door dragged open with the stick and the card reader
// without its card. Every line in its place, each once.
TEST_F(FixturesRunTest, TheBasesFixturesAndDevicesPlayAsANewPlayerWould) {
    std::string printed;
    // The printed text is attached to the failure message, since it is the only record of how far
    // the run came.
    ASSERT_EQ(apptest::RunWith(tempRoot / "run",
                               {"--scene", "OfficeScene", "--run", std::string(SHIPWRECK_ASSETS_DIR) + "/Runs/Fixtures.json"},
                               &printed),
              0)
        << printed;
    // The stamps are part of the match, so a change in timing fails as surely as a missing line.
    // Lines that share a stamp are ordered too: at 1.52 the lamp's sound comes before its light.
    // On the keypad 1, 2, 3 and Enter give DENIED, the next key starts the text again at 4, and
    // 4512 gives GRANTED.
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
        "[    6.02] info: Zombie3 wakes",
        "[   12.67] info: Zombie3 strikes you",
        "[   13.28] info: Zombie3 dies",
        "[   14.30] info: Zombie2 wakes",
        "[   14.40] hud: Title: Keypad",
        "[   14.40] hud: Prompt: Press 1 [Button West]",
        "[   14.60] sound: keypad-click (One shot audio)",
        "[   14.60] text: AccessCodeText: 1",
        "[   14.90] hud: Prompt: Press 2 [Button West]",
        "[   15.10] sound: keypad-click (One shot audio)",
        "[   15.10] text: AccessCodeText: 12",
        "[   15.40] hud: Prompt: Press 3 [Button West]",
        "[   15.60] sound: keypad-click (One shot audio)",
        "[   15.60] text: AccessCodeText: 123",
        "[   15.90] hud: Prompt: Enter [Button West]",
        "[   16.10] sound: keypad-denied (One shot audio)",
        "[   16.10] text: AccessCodeText: DENIED",
        "[   17.90] hud: Prompt: Press 4 [Button West]",
        "[   18.10] sound: keypad-click (One shot audio)",
        "[   18.10] text: AccessCodeText: 4",
        "[   18.40] hud: Prompt: Press 5 [Button West]",
        "[   18.60] sound: keypad-click (One shot audio)",
        "[   18.60] text: AccessCodeText: 45",
        "[   18.90] hud: Prompt: Press 1 [Button West]",
        "[   19.10] sound: keypad-click (One shot audio)",
        "[   19.10] text: AccessCodeText: 451",
        "[   19.40] hud: Prompt: Press 2 [Button West]",
        "[   19.60] sound: keypad-click (One shot audio)",
        "[   19.60] text: AccessCodeText: 4512",
        "[   19.90] hud: Prompt: Enter [Button West]",
        "[   20.10] sound: keypad-granted (One shot audio)",
        "[   20.10] sound: door-unlock (One shot audio)",
        "[   20.10] text: AccessCodeText: GRANTED",
        "[   20.87] info: Zombie2 strikes you",
        "[   21.48] info: Zombie2 dies",
        "[   22.60] hud: Title: Security door",
        "[   22.60] hud: Prompt: Use [Button West]",
        "[   23.00] sound: door-open (One shot audio)",
        "[   25.60] hud: Prompt: Use [Button West]",
        "[   26.00] popup: Hint: There is no power.",
        "[   29.60] hud: Title: VHS Player",
        "[   29.60] hud: Prompt: Insert Tape [Button West]",
        "[   30.00] hud: QuickMessage: POWER ON VHS PLAYER FIRST!",
        "[   32.50] hud: Prompt: Power [Button West]",
        "[   32.90] text: StateText: STAND BY",
        "[   32.90] text: TimeText: 00:00",
        "[   32.90] screen: VCRTV/Display: InsertTape",
        "[   32.90] light: VCRPlayer/VcrDisplayLight on",
        "[   34.60] hud: Prompt: Use [Button West]",
        "[   35.00] sound: monitor-on (CCTV)",
        "[   35.00] screen: CCTV/Screen: LobbyCam",
        "[   35.00] light: CCTV/PowerLamp on",
        "[   36.90] sound: monitor-channel (One shot audio)",
        "[   36.90] screen: CCTV/Screen: ArchiveCam",
        "[   38.50] hud: Title: Door",
        "[   39.20] sound: door-open (One shot audio)",
        "[   39.98] hud: Prompt: Use [Button West]",
        "[   41.60] hud: Title: Card reader",
        "[   41.60] hud: Prompt: Use [Button West]",
        "[   42.00] sound: keycard-denied (One shot audio)",
        "[   42.00] text: KeycardText: DENIED",
        "[   44.00] text: KeycardText: INSERT CARD",
    };
    // Each search starts where the last match ended, which makes this a check of order. Other
    // output may stand between two expected lines without failing it.
    size_t from = 0;
    for (const std::string& line : inOrder) {
        const size_t at = printed.find(line, from);
        // Has to be fatal: after a miss there is no valid position from which to search for the
        // next line.
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << printed;
        from = at + line.size();
    }
    // Counts occurrences in the whole output, which the ordered search cannot do because it skips
    // over extra lines.
    const auto count = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = printed.find(text); at != std::string::npos; at = printed.find(text, at + 1)) ++n;
        return n;
    };
    // Three openings are expected: at 4.52, at 23.00 for the security door and at 39.20 for the
    // break-room door.
    EXPECT_EQ(count("sound: door-open"), 3u) << printed;
    // The label's name belongs to the search text, because the card reader prints DENIED as well,
    // under KeycardText.
    EXPECT_EQ(count("text: AccessCodeText: DENIED"), 1u) << printed;
    EXPECT_EQ(count("text: AccessCodeText: GRANTED"), 1u) << printed;
    EXPECT_EQ(count("text: KeycardText: DENIED"), 1u) << printed;
    EXPECT_EQ(count("sound: radio-news"), 1u) << printed;
    EXPECT_EQ(count("popup: Hint: There is no power."), 1u) << printed;
    EXPECT_EQ(count("screen: CCTV/Screen: LobbyCam"), 1u) << printed;
    EXPECT_EQ(count("screen: CCTV/Screen: ArchiveCam"), 1u) << printed;
    EXPECT_EQ(count("info: Zombie2 strikes you"), 1u) << "one strike, then the headshot\n" << printed;
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The camera's driver on the break-room door as it lies in the base: a one-frame tap with the stick
// pushed moves nothing and plays nothing; held with the stick, the door swings open once.
TEST_F(FixturesRunTest, TheBreakRoomDoorIgnoresATapAndOpensWhenHeldWithTheStick) {
    // The script lives under the test's temporary root, so nothing is written beside the bundled
    // runs.
    const std::filesystem::path run = tempRoot / "door.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before RunWith reads it. In the first try the stick is pushed from 0.9 to 1.4 but the
    // button is down for one frame, 1/60 s. Placing and aiming again at 2.0 gives the second try
    // the same start. There the button goes down at 2.4, before the stick moves at 2.5, and both
    // are let go at 3.5.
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
    // The note spoken at 1.5 divides the output: what stands before it belongs to the tap, what
    // follows to the hold.
    const size_t tapped = printed.find("note: tapped");
    ASSERT_NE(tapped, std::string::npos) << printed;
    // This is the first opening in the whole output, so if it lies after the note the tap made no
    // such sound.
    const size_t open = printed.find("sound: door-open");
    ASSERT_NE(open, std::string::npos) << "held, it opens\n" << printed;
    EXPECT_GT(open, tapped) << "the tap moved it\n" << printed;
    // Searching from one character past the first match finds only a second opening, and there
    // must be none.
    EXPECT_EQ(printed.find("sound: door-open", open + 1), std::string::npos) << "opened once\n" << printed;
}

}  // namespace
