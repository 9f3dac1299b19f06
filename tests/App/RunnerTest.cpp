/*
 * Runs the whole game in this process with command-line arguments and run files, then judges it by
 * exit code, printed text, logged errors and files left in the data folder. Argument parsing is
 * tested by itself first. The later tests go through the fixture's Run, which parses the
 * arguments, plays the game and keeps both output streams for the assertions. Runs within one test
 * share a data folder, which is how a second start can find what the first one saved. Malformed
 * run files are a table of cases that must stop before a scene loads.
 */
#include "App/RunOptions.h"
#include "App/Runner.h"
#include "App/RunScript.h"
#include "Engine/Core/Observations.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Platform/SimulatedAdMediation.h"
#include "Engine/Platform/WallClock.h"
#include "tests/Host/LoopbackServer.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// One command line and its expected outcome. The name becomes part of the gtest test name, so it
// has to be unique and made of letters and digits. The error part is compared only when parsing is
// expected to fail.
struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    bool ok;
    std::string errorPart;
};

// Test listings show the case name, not the bytes of the case.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class RunOptionsTest : public ::testing::TestWithParam<OptionCase> {};

// Looks for a fragment of the message, so its wording can change around that fragment. The message
// is also printed when an argument list that should pass is refused.
TEST_P(RunOptionsTest, ParsesOrExplains) {
    const OptionCase& c = GetParam();
    RunOptions options;
    std::string error;
    EXPECT_EQ(ParseRunOptions(c.args, options, error), c.ok) << error;
    if (!c.ok) {
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

// The refused numbers each catch a different slip: "1,5" must not be read as 1, 1e400 does not fit
// a double, and "nan" is a value many number parsers accept. The key lengths 16, 24 and 32 are the
// ones AES takes, with 10 and 17 as lengths that fit none of them. Those two messages must also
// give the length found.
INSTANTIATE_TEST_SUITE_P(Arguments, RunOptionsTest, ::testing::Values(
    OptionCase{"None", {}, true, ""},
    OptionCase{"All", {"--data-dir", "d", "--scene", "StreetScene", "--run", "r.json", "--seconds", "2.5"}, true, ""},
    OptionCase{"NegativeSeconds", {"--seconds", "-1"}, false, "positive number"},
    OptionCase{"CommaDecimalSeconds", {"--seconds", "1,5"}, false, "positive number"},
    OptionCase{"SecondsBeyondDouble", {"--seconds", "1e400"}, false, "positive number"},
    OptionCase{"SecondsNotANumber", {"--seconds", "nan"}, false, "positive number"},
    OptionCase{"SecondsWithoutValue", {"--seconds"}, false, "needs a value"},
    OptionCase{"EmptyScene", {"--scene", ""}, false, "needs a value"},
    OptionCase{"UnknownArgument", {"--frobnicate"}, false, "unknown argument"},
    OptionCase{"SaveKey16", {"--save-key", "0123456789abcdef"}, true, ""},
    OptionCase{"SaveKey24", {"--save-key", std::string(24, 'k')}, true, ""},
    OptionCase{"SaveKey32", {"--save-key", std::string(32, 'k')}, true, ""},
    OptionCase{"SaveKey10", {"--save-key", "0123456789"}, false, "16, 24 or 32 bytes, not 10"},
    OptionCase{"SaveKey17", {"--save-key", std::string(17, 'k')}, false, "16, 24 or 32 bytes, not 17"},
    OptionCase{"SaveKeyWithoutValue", {"--save-key"}, false, "needs a value"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

class RunnerTest : public testhost::EngineTest {
protected:
    // Puts the test's own data folder in front of the arguments, the same one for repeated calls,
    // so preferences and saves carry over from one run to the next. Both streams are emptied
    // first, and the text a test reads therefore belongs to the latest run. A test that needs an
    // earlier output has to copy it before calling again.
    int Run(std::vector<std::string> args) {
        RunOptions options;
        std::string error;
        args.insert(args.begin(), {"--data-dir", (tempRoot / "run").string()});
        EXPECT_TRUE(ParseRunOptions(args, options, error)) << error;
        out.str("");
        err.str("");
        return RunGame(options, out, err);
    }
    // The file has the same name each time, so a new run file replaces the one before it. The
    // temporary stream closes at the end of its statement, which puts the text on disk before the
    // path is handed out.
    std::string WriteRun(const std::string& text) {
        auto path = tempRoot / "run.json";
        std::ofstream(path) << text;
        return path.string();
    }
    // Hold the latest run's normal and error output until the next call to Run.
    std::ostringstream out, err;
};

TEST_F(RunnerTest, DefaultRunLoadsTheStartSceneAndEndsCleanly) {
    EXPECT_EQ(Run({"--seconds", "1"}), 0) << err.str();
    EXPECT_NE(out.str().find("scene \"Splash\" loaded"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("end of run"), std::string::npos);
    // The path matches the data folder that Run passes in, so this also shows that the argument
    // decides where preferences go.
    EXPECT_TRUE(std::filesystem::exists(tempRoot / "run" / "Preferences.json"));
}

// The bundled run plays the tutorial as a new player on a phone: every printed line the player
// meets on the way, in order, the telemetry the tutorial reports, and a second start that finds
// the terms taken and the tutorial over.
TEST_F(RunnerTest, BundledRunPlaysTheTutorialFromTheTermsToTheOfficesInterstitial) {
    testhost::LoopbackServer loopback;
    std::mutex mutex;
    std::string posted;
    // The handler runs on one of the server's threads while the game plays on this one, so the
    // collected text is guarded by the mutex. Batches are joined into one string because the
    // checks below don't depend on which batch holds an event.
    loopback.server().Post("/add", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        posted += req.body;
        res.set_content("{}", "application/json");
    });
    const int port = loopback.Start();
    ASSERT_GT(port, 0);
    // No run file is named here, so the bundled one is played. The metrics address sends the
    // telemetry to the local server.
    EXPECT_EQ(Run({"--metrics-url", "http://127.0.0.1:" + std::to_string(port) + "/add"}), 0) << err.str();
    loopback.Stop();
    const std::string text = out.str();
    // These are fragments that must appear in this order, with other output allowed between them.
    // Lines listed twice have to be printed twice. The amounts follow from each other: two scrap
    // recycled show 10 silver, the flashlight costs 10, and after buying it the store shows 0
    // silver, one star and a next cost of 30.
    const std::vector<std::string> inOrder = {
        "popup: TermsFlow",
        "info: services initialised",
        "popup: TermsFlow closed",
        "scene: scene \"ShipStartScene\" loaded",
        "hud: Task: Launch ship",
        "hud: Marker: Launch ship",
        "popup: Hint: Walk to the console and press Button West to launch the ship.",
        "hud: Title: Launch control",
        "hud: Prompt: Launch [Button West]",
        "hud: Task: Take scrap on the street",
        "sound: siren (LaunchControl)",
        "scene: scene \"ShipCrashScene\" loaded",
        "scene: scene \"StreetScene\" loaded",
        "hud: Task: Take scrap on the street",
        "hud: Marker: Take scrap",
        "popup: Hint: Take the glowing scrap with Button West.",
        "hud: Item bar: Scrap, empty, Extend",
        "hud: QuickMessage: PICKED UP",
        "hud: Task: Take second scrap on the street",
        "hud: Item bar: Scrap, Scrap, Extend",
        "hud: Marker: Recycler",
        "hud: Task: Move scrap to recycler",
        "file: Data/SavedGame/Save0.sav written",
        "hud: Title: Recycler",
        "hud: RecycledScrap: 2",
        "hud: RecycledSilver: 10",
        "hud: Marker: Take engine",
        "hud: Task: Take engine on the street",
        "sound: recycler-done (Recycler)",
        "popup: Hint: Press Button North to grab the engine, and again to let go.",
        "hud: Marker: Return engine",
        "hud: Task: Return engine to the ship",
        "hud: Task: Take engine on the street",
        "hud: Marker: Computer",
        "hud: Task: Open the upgrade store",
        "hud: StoreSilver: 10",
        "hud: Store flashlight: 0 stars, cost 10, ads 0/3",
        "hud: Store zeus: 0 stars, cost 15, ads 0/3",
        "hud: Store electricity: 1 stars, cost 50, ads 0/3",
        "hud: Marker: Main Entrance",
        "hud: Task: Go to the abandoned base",
        "hud: Store flashlight: 1 stars, cost 30, ads 0/3",
        "hud: Item bar: Flashlight, empty, empty, Extend",
        "hud: StoreSilver: 0",
        "hud: Shoot button: Flashlight",
        "hud: Item bar: [Flashlight], empty, empty, Extend",
        "hud: Shoot button hidden",
        "hud: Item bar: Flashlight, empty, empty, Extend",
        "info: Zombie1 wakes",
        "info: Zombie1 screams",
        "hud: Title: Main entrance",
        "scene: scene \"SceneLoader\" loaded",
        "hud: Tip: Tip: ",
        "info: game state carried into OfficeScene",
        "scene: scene \"OfficeScene\" loaded",
        "popup: Rate us",
        "popup: Rate us closed",
        "file: Data/SavedGame/Save1.sav written",
        "hud: ObjectiveNotice: You have new objectives, press [Select] to check it.",
        "scene: cutscene \"office-intro\" started",
        "scene: cutscene \"office-intro\" ended",
        "hud: Game paused",
        "hud: Game resumed",
        "popup: SecondLeftLabel: 2",
        "popup: SecondLeftLabel: 1",
        "popup: Interstitial ad shown",
        "popup: Interstitial ad closed",
        "note: the run ends",
    };
    size_t from = 0;
    for (const std::string& line : inOrder) {
        const size_t found = text.find(line, from);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in\n" << text;
        // Moving past the match forces a repeated entry to find a later print instead of the same
        // one. The check above must be fatal, since adding a length to a failed search result
        // would wrap around to a small position.
        from = found + line.size();
    }
    auto count = [&text](const std::string& line) {
        int n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    };
    // The line break is part of the search text because "popup: Rate us closed" begins with the
    // same words and would be counted too.
    EXPECT_EQ(count("popup: Rate us\n"), 1) << text;
    EXPECT_EQ(count("info: Zombie1 strikes you"), 0) << "the yard's fence keeps it off the street\n" << text;
    // The search starts at the office's load line, so the tutorial's earlier tasks are not seen.
    // The ordered list has already proved that this line exists. Without it the search would start
    // past the end and pass for nothing.
    EXPECT_EQ(text.find("hud: Task: ", text.find("scene: scene \"OfficeScene\" loaded")), std::string::npos)
        << "the tutorial ends on arrival in the base\n" << text;
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
    {
        std::lock_guard lock(mutex);
        // Checks only that each event was sent at some point. Their order and number are left
        // open.
        for (const char* event : {"\"Type\":\"StartShipLaunch\"", "\"Type\":\"PickupScrap\"", "\"Type\":\"OpenRecycler\"",
                                  "\"Type\":\"PickupEngine\"", "\"Type\":\"DropEngine\"", "\"Type\":\"InstallEngine\"",
                                  "\"Type\":\"OpenEquipmentComputer\"", "\"Type\":\"EquipmentUpgrade\"",
                                  "\"Type\":\"MeetZombie\"", "\"Type\":\"PassTrain\""})
            EXPECT_NE(posted.find(event), std::string::npos) << event << "\n" << posted;
        // The closing quote after the number keeps step 1 from being satisfied by a longer number
        // that starts with 1.
        for (int step = 1; step <= 6; ++step)
            EXPECT_NE(posted.find("\"Type\":\"PassTrainStep\",\"SubType\":\"" + std::to_string(step) + "\""),
                      std::string::npos)
                << step << "\n" << posted;
    }

    // The second start: no terms window, the splash opens the street, and no task is shown.
    logs.Clear();
    // Uses the data folder the first run left behind. A run file with no steps takes the place of
    // the bundled one, so nothing presses buttons and what is printed comes from the game's own
    // start-up.
    EXPECT_EQ(Run({"--run", WriteRun(R"({"seconds": 12, "steps": []})")}), 0) << err.str();
    const std::string again = out.str();
    EXPECT_EQ(again.find("popup: TermsFlow"), std::string::npos) << again;
    EXPECT_NE(again.find("scene: scene \"StreetScene\" loaded"), std::string::npos) << again;
    EXPECT_EQ(again.find("scene: scene \"ShipStartScene\" loaded"), std::string::npos) << again;
    EXPECT_EQ(again.find("hud: Task: "), std::string::npos) << again;
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The player's run through the start scene: each printed position and panel in its place.
TEST_F(RunnerTest, PlayerRunWalksRunsCrouchesJumpsFallsClimbsAndDiesOnce) {
    EXPECT_EQ(Run({"--run", std::string(SHIPWRECK_ASSETS_DIR) + "/Runs/Player.json"}), 0) << err.str();
    const std::string text = out.str();
    auto has = [&text](const std::string& line) { return text.find(line) != std::string::npos; };
    auto count = [&text](const std::string& line) {
        int n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    };
    // The stamp and the position are matched as printed, to two decimals. A change in movement
    // speed, frame timing or the run file's step times moves these numbers.
    EXPECT_TRUE(has("[    2.00] player: at (0.00, 0.08, -2.50) Stand")) << text;
    EXPECT_TRUE(has("[    3.00] player: at (-3.00, 0.08, -2.50) Stand")) << "a walk covers 3 m in a second\n" << text;
    EXPECT_TRUE(has("[    5.70] player: at (-7.50, 0.08, 3.83) Stand")) << text;
    EXPECT_TRUE(has("[    6.70] player: at (-7.50, 0.08, 10.83) Stand")) << "a run covers 7 m in a second\n" << text;
    EXPECT_TRUE(has("[    9.50] player: at (-7.50, 0.08, 17.80) Crouch")) << "standing in the duct is refused\n" << text;
    // The text stops after the height, so how far the jump has carried the player and the stance
    // are left open.
    EXPECT_TRUE(has("[   12.30] player: at (-7.50, 0.92, ")) << "in the air\n" << text;
    EXPECT_TRUE(has("[   13.87] hud: HealthText: 44")) << "the fall into the shaft hurts\n" << text;
    EXPECT_TRUE(has("[   14.10] player: at (-7.50, -11.92, ")) << "at the shaft's bottom\n" << text;
    EXPECT_TRUE(has("hud: Label: Exit Ladder")) << text;
    // The player is back at height 0.08 after standing at -11.92, which makes the climb 12 m.
    EXPECT_TRUE(has("[   24.20] player: at (-7.50, 0.08, ")) << "the ladder leads to the deck\n" << text;
    EXPECT_EQ(count("hud: Death panel shown"), 1) << text;
    // If the health line were missing, its search would give the largest possible position and the
    // comparison would fail, so this proves presence as well as order.
    EXPECT_LT(text.find("HealthText: 44"), text.find("Death panel shown"));
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The held-items run: the archive's revolver with its bullets, six shots in the lobby counting down
// and the empty click; then in the wreck the battery flashlight taken, drawn and switched on by its
// draw clip, metal steps, the flashlight off.
TEST_F(RunnerTest, HeldItemsRunShootsTheMagazineEmptySwitchesToTheFlashlightAndWalksOnMetal) {
    EXPECT_EQ(Run({"--run", std::string(SHIPWRECK_ASSETS_DIR) + "/Runs/HeldItems.json"}), 0) << err.str();
    const std::string text = out.str();
    auto at = [&text](const std::string& line) { return text.find(line); };
    auto count = [&text](const std::string& line) {
        int n = 0;
        for (size_t i = text.find(line); i != std::string::npos; i = text.find(line, i + 1)) ++n;
        return n;
    };
    // The opening bracket ends the clip's name, so a clip whose name merely begins the same way is
    // not counted.
    EXPECT_EQ(count("sound: Revolver_Fire ("), 6) << "seven presses, one of them held, empty the six rounds\n" << text;
    size_t previous = at("hud: Inventory: Painkillers, Revolver 6");
    ASSERT_NE(previous, std::string::npos) << "the bullets taken load the revolver\n" << text;
    // Follows the magazine down from 5 to 0, each search starting at the line found before it. The
    // trailing line break keeps "Revolver 1" from matching a two-digit count. When the loop ends,
    // the saved position is that of the 0 shown after the sixth shot, because the earlier 0 lies
    // before the starting point.
    for (int left = 5; left >= 0; --left) {
        const std::string line = "hud: Inventory: Painkillers, Revolver " + std::to_string(left) + "\n";
        const size_t shown = text.find(line, previous);
        ASSERT_NE(shown, std::string::npos) << left << "\n" << text;
        EXPECT_EQ(count(line), left == 0 ? 2 : 1) << left;  // before the bullets load it, and after the sixth shot
        previous = shown;
    }
    const size_t empty = at("sound: Revolver_Empty (");
    ASSERT_NE(empty, std::string::npos) << text;
    // The empty click has to come after the magazine reads 0, not merely somewhere in the run.
    EXPECT_LT(previous, empty);
    EXPECT_EQ(count("sound: Flashlight_Click ("), 2) << "on when drawn, off when put away\n" << text;
    const size_t light = at("note: Light: the battery flashlight comes out");
    // This and the next check form a chain: pick-up message, the run's note, first click. A
    // missing note would slip through here, as a failed search gives a huge position, but it would
    // fail the next comparison.
    EXPECT_LT(at("hud: QuickMessage: PICKED UP BATTERY FLASHLIGHT"), light);
    EXPECT_LT(light, at("sound: Flashlight_Click ("));
    const size_t walk = at("note: walk west on the metal floor");
    const size_t off = at("note: Light again");
    int steps = 0;
    // Counts metal footsteps between the two notes only, so steps taken elsewhere in the run
    // cannot make up the number.
    for (size_t i = text.find("sound: Footstep_Metal_", walk); i != std::string::npos && i < off;
         i = text.find("sound: Footstep_Metal_", i + 1))
        ++steps;
    EXPECT_GE(steps, 3) << text;
    // Takes the last click, which must follow the note about putting the light away. The first
    // click was compared with the drawing note above.
    EXPECT_LT(off, text.rfind("sound: Flashlight_Click ("));
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The gamepad run in the wreck and the street: the quarters' supplies volume (the quarters' zombie
// wakes, and the run holds time still while it plays there, so no strike lands), the locker opened
// through the crosshair and emptied of its bullets, the Medkit stored and taken back; the sparks'
// hurt healed by the Medkit, the bullets dropped as one pack; then out through the hatch with the
// inventory carried into the street, where the street's duct tape and the wreck's cable combine.
TEST_F(RunnerTest, InventoryRunUsesCombinesStoresTakesBackAndDropsOnAGamepad) {
    EXPECT_EQ(Run({"--run", std::string(SHIPWRECK_ASSETS_DIR) + "/Runs/Inventory.json"}), 0) << err.str();
    const std::string text = out.str();
    auto count = [&text](const std::string& line) {
        int n = 0;
        for (size_t i = text.find(line); i != std::string::npos; i = text.find(line, i + 1)) ++n;
        return n;
    };
    // The trailing space limits the count to messages that go on to name an item.
    EXPECT_EQ(count("hud: QuickMessage: PICKED UP "), 2) << text;
    EXPECT_EQ(count("hud: HealthText: 50"), 0) << "the wreck no longer starts the player hurt\n" << text;
    // The states can be followed through the list. The locker goes from 2 of 6 to 1 when the
    // bullets are taken and back to 2 when the Medkit is stored. Health rises from 90 to 100 as
    // the Medkit leaves the inventory. The line with painkillers and cable must be printed again
    // after the street has loaded, which shows that the inventory came along.
    const std::vector<std::string> inOrder = {
        "hud: HealthText: 100",
        "hud: Inventory: Painkillers 3, Medkit",
        "hud: Container: CREW LOCKER, Capacity 2/6: Lamp Oil, Revolver Bullets x12",
        "hud: Inventory: Painkillers 3, Medkit, Revolver Bullets 12",
        "hud: Container: CREW LOCKER, Capacity 1/6: Lamp Oil",
        "hud: Menu: Drop, Store",
        "hud: Container: CREW LOCKER, Capacity 2/6: Lamp Oil, Medkit",
        "hud: Inventory: Painkillers 3, Medkit, Revolver Bullets 12",
        "hud: HealthText: 90",
        "hud: Inventory: Painkillers 3, Medkit, Revolver Bullets 12, Broken Cable",
        "hud: Menu: Use, Drop, Shortcut",
        "hud: Inventory: Painkillers 3, Revolver Bullets 12, Broken Cable",
        "hud: HealthText: 100",
        "hud: Menu: Examine, Drop",
        "info: Dropped: 12x Revolver Bullets",
        "hud: Inventory: Painkillers 3, Broken Cable",
        "hud: Prompt: Enter [Button West]",
        "scene: scene \"SceneLoader\" loaded",
        "info: game state carried into StreetScene",
        "scene: scene \"StreetScene\" loaded",
        "hud: Inventory: Painkillers 3, Broken Cable",
        "hud: Inventory: Painkillers 3, Duct Tape, Broken Cable",
        "hud: Menu: Combine",
        "hud: Inventory: Painkillers 3, Patched Cable",
    };
    size_t from = 0;
    for (const std::string& line : inOrder) {
        const size_t at = text.find(line, from);
        // Stops at the first line that is missing or too early, since the searches after it would
        // start from a meaningless position.
        ASSERT_NE(at, std::string::npos) << "missing in order: " << line << "\n" << text;
        from = at + line.size();
    }
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// `place` sets the player down facing a yaw; `aim` turns the view onto an object's collider: a shot
// aimed at the wooden crate rings no metal, one aimed at the console does.
TEST_F(RunnerTest, PlaceSetsThePlayerDownAndAimTurnsTheViewOntoAnObject) {
    // The first aim lasts from 2.5 to 3.5 s, when the note is printed and the second aim begins.
    // That note splits the output, so the checks below can tell which aim brought up which prompt.
    // The run goes on for a second after the second aim ends.
    const std::string run = WriteRun(R"({ "seconds": 5.5, "steps": [
        { "at": 1.0, "do": "ok" },
        { "at": 1.5, "do": "scene", "name": "ShipScene" },
        { "at": 2.0, "do": "place", "position": [0, 0, 10], "yaw": 180 },
        { "at": 2.2, "do": "where" },
        { "at": 2.5, "do": "aim", "object": "DrainValve", "seconds": 1 },
        { "at": 3.5, "do": "say", "text": "at the barrel" },
        { "at": 3.5, "do": "aim", "object": "Barrel", "seconds": 1 } ] })");
    EXPECT_EQ(Run({"--run", run}), 0) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("[    2.20] player: at (0.00, 0.00, 10.00) Stand"), std::string::npos) << text;
    // Placed facing away from both, the player sees each one only once the view is turned onto it.
    const size_t barrel = text.find("note: at the barrel");
    ASSERT_NE(barrel, std::string::npos) << text;
    const size_t valve = text.find("hud: Title: Drain valve");
    ASSERT_NE(valve, std::string::npos) << text;
    EXPECT_LT(valve, barrel) << text;
    EXPECT_NE(text.find("hud: Prompt: Grab [", barrel), std::string::npos) << text;
    // The first grab prompt in the whole output is the same one found after the note, so none was
    // shown before the view turned to the barrel.
    EXPECT_EQ(text.find("hud: Prompt: Grab ["), text.find("hud: Prompt: Grab [", barrel)) << text;
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();

    // The position has two numbers where three are needed. This and the aim without a duration
    // below must end the run with exit code 1, not as a step that fails during play.
    EXPECT_EQ(Run({"--run", WriteRun(R"({ "steps": [ {"at": 1, "do": "place", "position": [0, 0], "yaw": 0} ] })")}), 1);
    EXPECT_NE(err.str().find("\"position\" [x, y, z]"), std::string::npos) << err.str();
    EXPECT_EQ(Run({"--run", WriteRun(R"({ "steps": [ {"at": 1, "do": "aim", "object": "Crate"} ] })")}), 1);
    EXPECT_NE(err.str().find("\"seconds\""), std::string::npos) << err.str();
}

// Covers three kinds of mistake: an action nobody defined, text that does not parse, and a scene
// that does not exist. All three give exit code 1 and a message holding the offending word or the
// reason.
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
    // The quit step at 1.5 s wins over the file's length of 2 s, and the end line carries the time
    // of the step.
    EXPECT_NE(out.str().find("[    1.50] end of run"), std::string::npos) << out.str();
}

TEST_F(RunnerTest, TermsWindowIsClickedThroughAndASecondStartAsksNothing) {
    std::string run = WriteRun(R"({ "seconds": 2, "steps": [
        { "at": 0.5, "do": "click", "name": "PrivacyButton" },
        { "at": 0.6, "do": "click", "name": "TermsButton" },
        { "at": 0.8, "do": "ok" } ] })");
    ASSERT_EQ(Run({"--run", run}), 0) << err.str();
    const std::string first = out.str();
    // The line breaks separate the window's opening line from the longer ones that begin with the
    // same words. The order is that of the clicks: title, privacy page, terms page, then OK.
    const char* lines[] = {"popup: TermsFlow\n", "popup: TermsFlow: Before you sail\n", "popup: TermsFlow: Privacy Policy\n",
                           "popup: TermsFlow: Terms of Use\n", "popup: TermsFlow: OK\n", "info: services initialised\n",
                           "popup: TermsFlow closed\n"};
    size_t at = 0;
    for (const char* line : lines) {
        size_t found = first.find(line);
        ASSERT_NE(found, std::string::npos) << "missing \"" << line << "\" in\n" << first;
        EXPECT_GE(found, at) << line << " out of order in\n" << first;
        // Each search begins at the start of the text, so it is the first appearances that must be
        // in order.
        at = found;
    }
    EXPECT_GT(first.find("info: language Eng\n"), first.find("info: services initialised")) << first;
    // OK completes the step at once; the splash then opens the first scene on the next frame, and
    // the window goes with the splash scene.
    auto stampOf = [&first](const std::string& line) {
        // Finds the line together with the bracket that closes its time stamp, then goes back to
        // the opening bracket. From "[    0.80] popup" it takes the padded number between the two,
        // and the conversion skips the leading blanks.
        size_t end = first.find("] " + line);
        size_t begin = first.rfind('[', end);
        return std::stod(first.substr(begin + 1, end - begin - 1));
    };
    const double gone = stampOf("popup: TermsFlow closed") - stampOf("info: services initialised");
    EXPECT_GT(gone, 0) << first;
    EXPECT_LE(gone, 0.05) << first;
    // Equal stamps mean that the new scene loaded in the same frame in which the window went.
    EXPECT_DOUBLE_EQ(stampOf("scene: scene \"ShipStartScene\" loaded"), stampOf("popup: TermsFlow closed")) << first;
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();

    // Same data folder: terms accepted and a language chosen, so neither the window nor a new choice.
    ASSERT_EQ(Run({"--seconds", "1"}), 0) << err.str();
    const std::string second = out.str();
    EXPECT_EQ(second.find("popup: TermsFlow"), std::string::npos) << second;
    EXPECT_EQ(second.find("info: language"), std::string::npos) << second;
    EXPECT_NE(second.find("info: services initialised"), std::string::npos) << second;
}

// Canvas buttons of the HUD are clicked by name: the pause menu's saves page opens, and its new
// game button starts the hand-over to the first street.
TEST_F(RunnerTest, AClickPressesTheNamedCanvasButtonOfThePauseMenu) {
    // The pause menu has to be open before its saves button can be clicked, and the saves page
    // before the new game button, so the steps are spaced half a second apart.
    std::string run = WriteRun(R"({ "seconds": 3, "steps": [
        { "at": 1.0, "do": "tap", "control": "<Gamepad>/start", "frames": 2 },
        { "at": 1.5, "do": "click", "name": "SavesButton" },
        { "at": 2.0, "do": "click", "name": "NewGameButton" },
        { "at": 2.5, "do": "quit" } ] })");
    ASSERT_EQ(Run({"--scene", "ShipScene", "--run", run}), 0) << err.str();
    // A click that finds nothing is logged and leaves the exit code at 0, so the exit code alone
    // would not show that the buttons were there.
    EXPECT_FALSE(logs.Contains("step \"click\" failed")) << logs.Dump();
    EXPECT_NE(out.str().find("hud: Game paused"), std::string::npos) << out.str();
    // The chosen scene is read from the preferences on disk. The key and the scene name are looked
    // for separately, so the file's layout may change.
    std::ifstream prefs(tempRoot / "run" / "Preferences.json");
    const std::string stored((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find("\"LevelToLoad\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"StreetScene\""), std::string::npos) << stored;
}

TEST_F(RunnerTest, AClickOnWhatIsNotThereIsALoggedStepFailure) {
    std::string run = WriteRun(R"({ "seconds": 1, "steps": [ { "at": 0.5, "do": "click", "name": "NoSuchButton" } ] })");
    // A click on an unknown name is a failure during play: it is logged, and the run still ends
    // with 0. The click without a name further down is a mistake in the file itself and gives 1.
    EXPECT_EQ(Run({"--run", run}), 0) << err.str();
    EXPECT_TRUE(logs.Contains("step \"click\" failed: nothing named \"NoSuchButton\" to click")) << logs.Dump();
    EXPECT_EQ(Run({"--run", WriteRun(R"({ "steps": [ { "at": 0.5, "do": "click" } ] })")}), 1);
    EXPECT_NE(err.str().find("name"), std::string::npos) << err.str();
    // Removes the error this test caused on purpose.
    logs.Clear();
}

TEST_F(RunnerTest, MetricsUrlPostsTheRunsTelemetryBatchesThere) {
    testhost::LoopbackServer loopback;
    httplib::Server& server = loopback.server();
    std::mutex mutex;
    std::vector<std::string> bodies;
    // Called on a server thread, so the list is filled under the lock. Bodies are kept apart here,
    // because the test looks at the first batch by itself.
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
    // Must be fatal, because taking the first element of an empty list is undefined.
    ASSERT_FALSE(bodies.empty()) << err.str();
    EXPECT_NE(bodies.front().find("\"Metrics\":["), std::string::npos) << bodies.front();
    EXPECT_NE(bodies.front().find("\"Type\":\"OpenPopUp\""), std::string::npos) << bodies.front();
}

// A run file that must fail before play starts: exit 1 and one message naming the file and member.
struct HostileRun {
    // The name ends up in the test's name and must be unique. The error is a fragment to look for
    // in the error output, not the full message.
    const char* name;
    std::string text;
    const char* error;
};

// Test listings show the case name, not the bytes of the case.
void PrintTo(const HostileRun& c, std::ostream* os) { *os << c.name; }

// Derives from RunnerTest to get its data folder, Run and WriteRun for the table of bad files.
class HostileRunTest : public RunnerTest, public ::testing::WithParamInterface<HostileRun> {};

TEST_P(HostileRunTest, FailsBeforePlayNamingTheFileAndMember) {
    const HostileRun& c = GetParam();
    const std::string file = WriteRun(c.text);
    int code = 0;
    // A parser exception that escaped the runner would be reported here as its own failure. The
    // code starts at 0, so it cannot pass for the expected 1 by accident.
    ASSERT_NO_THROW(code = Run({"--run", file}));
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("run.json"), std::string::npos) << err.str();
    // A scene that loads prints a line with this word, so its absence shows that the run stopped
    // before play.
    EXPECT_EQ(out.str().find("loaded"), std::string::npos) << out.str();
}

TEST_F(RunnerTest, AStepAfterAPrintedLineHearsTheGamesLinesAndTheRunsOwn) {
    // The first step is due half a second after the splash scene's line. The third is due a
    // quarter of a second after "hello" is printed. The fourth waits for a line that never comes
    // and so holds back the fifth, even though that one is due at 0. Steps still waiting when the
    // time is up do not change the exit code.
    const std::string file = WriteRun(R"({"seconds": 3, "steps": [
        {"at": 0.5, "do": "say", "text": "heard the scene", "after": "scene: scene \"Splash\" loaded"},
        {"at": 1, "do": "say", "text": "hello"},
        {"at": 0.25, "do": "say", "text": "heard the note", "after": "note: hello"},
        {"at": 0, "do": "say", "text": "never", "after": "no such line"},
        {"at": 0, "do": "say", "text": "behind the missing line"}]})");
    ASSERT_EQ(Run({"--run", file}), 0) << err.str();
    const std::string printed = out.str();
    // The play time stamped on the first line holding `text`; -1 when none does.
    auto stamp = [&printed](const std::string& text) {
        const size_t at = printed.find(text);
        if (at == std::string::npos) return -1.0;
        // Takes the eight characters after the opening bracket, which is the width of a stamp such
        // as "    0.50".
        return std::stod(printed.substr(printed.rfind('[', at) + 1, 8));
    };
    const double scene = stamp("note: heard the scene");
    const double hello = stamp("note: hello");
    const double heard = stamp("note: heard the note");
    EXPECT_GE(scene, 0.5 - 1e-6) << printed;
    EXPECT_LT(scene, 0.55) << printed;
    ASSERT_GE(hello, 1 - 1e-6) << printed;
    // Stamps are rounded to two decimals, so each can be off by 0.005 and their difference by
    // 0.01. The allowance is slightly larger than that.
    EXPECT_GE(heard, hello + 0.25 - 0.011) << "counted from the note's line, not the run's start\n" << printed;
    EXPECT_LT(heard, hello + 0.3) << printed;
    EXPECT_EQ(stamp("note: never"), -1) << printed;
    EXPECT_EQ(stamp("behind the missing line"), -1) << printed;
}

TEST_F(RunnerTest, TheRunsClockStartsWhereTheFileSaysAndMovesWithPlayTime) {
    const std::string file = WriteRun(R"({"seconds": 2, "clock": "2026-01-05T23:59:59Z"})");
    ASSERT_EQ(Run({"--run", file}), 0) << err.str();
    // The file's clock starts one second before midnight and the run plays two seconds, so the
    // expected time is one second into the next day.
    const auto expected = std::chrono::sys_days{std::chrono::year{2026} / 1 / 6} + std::chrono::seconds{1};
    const auto now = engine::WallClock::UtcNow();
    // The 50 ms leave room for a few frames, but not for a clock that stood still or followed real
    // time from the machine.
    EXPECT_LT(std::chrono::abs(now - expected), std::chrono::milliseconds{50}) << "past midnight by play time";
}

TEST_F(RunnerTest, TheRunsAdsMemberScriptsTheAdNetwork) {
    const std::string file = WriteRun(R"({"seconds": 1, "ads": {
        "Rewarded": {"ready": true, "show": "closed", "seconds": 0.5},
        "Interstitial": {"ready": false}}})");
    ASSERT_EQ(Run({"--run", file}), 0) << err.str();

    // The network keeps the run's script: start it and show a rewarded ad.
    auto& sim = dynamic_cast<engine::SimulatedAdMediation&>(engine::AdMediation::Instance());
    sim.Initialize({}, {});
    NewScene();
    Step(2);
    EXPECT_TRUE(sim.IsReady(engine::AdMediation::Format::Rewarded));
    EXPECT_FALSE(sim.IsReady(engine::AdMediation::Format::Interstitial));
    std::vector<std::string> popups;
    // The listener writes to a local list, so it has to be removed before the test returns.
    const int observer = engine::AddObservationListener([&](engine::ObservationKind kind, const std::string& text) {
        if (kind == engine::ObservationKind::Popup) popups.push_back(text);
    });
    int completed = 0;
    sim.Completed.Subscribe([&](engine::AdMediation::Format) { ++completed; });
    sim.Show(engine::AdMediation::Format::Rewarded);
    // After thirty frames the ad must still be showing, and the single frame stepped below must
    // close it. This pins the scripted half second to the frame.
    Step(30);
    EXPECT_EQ(popups, std::vector<std::string>{"Rewarded ad shown"});
    Step();
    engine::RemoveObservationListener(observer);
    EXPECT_EQ(popups, (std::vector<std::string>{"Rewarded ad shown", "Rewarded ad closed"}));
    EXPECT_EQ(completed, 0) << "closed early";
}

// Pastes the value into the JSON unchanged, so a caller can try text, fractions or huge numbers.
// Text needs its own quotes in the argument.
std::string TapWith(const std::string& frames) {
    return R"({"steps": [{"at": 1, "do": "tap", "control": "<Keyboard>/e", "frames": )" + frames + "}]}";
}

// Several cases sit just where a careless check would let them by. 4294967297 is 2 to the power 32
// plus 1 and would become a valid 1 if cut to 32 bits. In the overflow case, column 17 is the last
// character of 1e400. The 600 open brackets exceed the limit of 512 levels. The last file has
// padding as long as the whole size limit, so the characters around it push the file over.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileRunTest,
    ::testing::Values(
        HostileRun{"FramesText", TapWith("\"x\""), "step 1 (\"tap\"): \"frames\" must be a whole number from 1 to 100000"},
        HostileRun{"FramesZero", TapWith("0"), "\"frames\" must be a whole number"},
        HostileRun{"FramesBeyondInt", TapWith("4294967297"), "\"frames\" must be a whole number"},
        HostileRun{"FramesFraction", TapWith("1.5"), "\"frames\" must be a whole number"},
        HostileRun{"NumberBeyondDouble", R"({"seconds": 1e400})", "line 1, column 17: number overflow parsing '1e400'"},
        HostileRun{"SecondsText", R"({"seconds": "5"})", "\"seconds\" must be a positive number"},
        HostileRun{"TimeScaleBeyondBound", R"({"steps": [{"at": 1, "do": "timeScale", "value": 1e300}]})",
                   "step 1 (\"timeScale\"): needs a number \"value\" from 0 to 100"},
        HostileRun{"StickBeyondUnit", R"({"steps": [{"at": 1, "do": "stick", "control": "<Gamepad>/leftStick", "value": [2, 0]}]})",
                   "needs a \"value\" [x, y], each from -1 to 1"},
        HostileRun{"SayTextNotText", R"({"steps": [{"at": 0, "do": "say", "text": 5}]})", "needs a text \"text\""},
        HostileRun{"BackgroundNotBool", R"({"steps": [{"at": 0, "do": "background", "value": "yes"}]})",
                   "needs a boolean \"value\""},
        HostileRun{"SceneNameNotText", R"({"steps": [{"at": 0, "do": "scene", "name": 3}]})", "needs a text \"name\""},
        HostileRun{"NestedTooDeep", "{\"steps\": " + std::string(600, '['), "nested deeper than 512 levels"},
        HostileRun{"ClockNotText", R"({"clock": 5})", "\"clock\" must be a UTC time"},
        HostileRun{"ClockNotATime", R"({"clock": "tomorrow at ten"})", "\"clock\" must be a UTC time"},
        HostileRun{"AdsNotAnObject", R"({"ads": true})", "\"ads\" must be an object of formats"},
        HostileRun{"AdsUnknownFormat", R"({"ads": {"Banner": {}}})", "\"ads\": unknown format \"Banner\""},
        HostileRun{"AdsFormatNotAnObject", R"({"ads": {"Rewarded": 1}})", "\"ads.Rewarded\" must be an object"},
        HostileRun{"AdsReadyNotBool", R"({"ads": {"Rewarded": {"ready": "yes"}}})",
                   "\"ads.Rewarded.ready\" must be true or false"},
        HostileRun{"AdsShowUnknown", R"({"ads": {"Interstitial": {"show": "skipped"}}})",
                   "\"ads.Interstitial.show\" must be \"watched\", \"closed\" or \"fails\""},
        HostileRun{"AdsSecondsZero", R"({"ads": {"Rewarded": {"seconds": 0}}})", "\"ads.Rewarded.seconds\" must be a number"},
        HostileRun{"AdsSecondsBeyondBound", R"({"ads": {"Rewarded": {"seconds": 1e300}}})",
                   "\"ads.Rewarded.seconds\" must be a number"},
        HostileRun{"AdsUnknownMember", R"({"ads": {"Rewarded": {"fill": 1}}})",
                   "\"ads.Rewarded\": unknown member \"fill\""},
        HostileRun{"KillDuringEmpty", R"({"steps": [{"at": 1, "do": "kill", "during": ""}]})",
                   "step 1 (\"kill\"): \"during\" must be a file pattern"},
        HostileRun{"KillDuringNotText", R"({"steps": [{"at": 1, "do": "kill", "during": 3}]})",
                   "\"during\" must be a file pattern"},
        HostileRun{"AfterNotText", R"({"steps": [{"at": 1, "do": "say", "text": "x", "after": 3}]})",
                   "step 1: \"after\" must be the text of a printed line"},
        HostileRun{"AfterEmpty", R"({"steps": [{"at": 1, "do": "say", "text": "x", "after": ""}]})",
                   "\"after\" must be the text of a printed line"},
        HostileRun{"OverTheBound", "{\"pad\": \"" + std::string(RunScript::MaxFileBytes, ' ') + "\"}", "-byte bound"}),
    [](const ::testing::TestParamInfo<HostileRun>& info) { return std::string(info.param.name); });

}  // namespace
