#include "App/RunOptions.h"
#include "App/Runner.h"
#include "tests/App/RunWith.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <signal.h>

namespace {

using apptest::ReadRaw;
using apptest::RunWith;

void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const std::filesystem::path SaveGameRun = std::filesystem::path(SHIPWRECK_ASSETS_DIR) / "Runs/SaveGame.json";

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

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The numbered saves of a folder, by name, with their bytes.
std::map<std::string, std::string> Saves(const std::filesystem::path& data) {
    std::map<std::string, std::string> saves;
    const std::filesystem::path folder = data / "Data" / "SavedGame";
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return saves;
    auto numbered = [](const std::string& name) {
        if (!name.starts_with("Save") || !name.ends_with(".sav") || name.size() <= 8) return false;
        return std::all_of(name.begin() + 4, name.end() - 4, [](char c) { return c >= '0' && c <= '9'; });
    };
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (numbered(name)) saves[name] = ReadRaw(entry.path());
    }
    return saves;
}

std::string WriteRun(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
    return path.string();
}

// The pause menu's saves page and its load button; the page selects the newest row itself.
const char* LoadThroughTheSavesPanel = R"({ "seconds": 5, "steps": [
    { "at": 1.0, "do": "tap", "control": "<Gamepad>/start", "frames": 2 },
    { "at": 1.5, "do": "click", "name": "SavesButton" },
    { "at": 2.5, "do": "click", "name": "LoadSaveButton" } ] })";

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The command-line tool, as a player's own script would call it; its output file's bytes.
std::string OpenSsl(const std::string& mode, const std::string& key, const std::string& iv, const std::filesystem::path& in,
                    const std::filesystem::path& out) {
    const std::string command = "openssl enc " + mode + " -aes-128-cbc -K " + Hex(key) + " -iv " + Hex(iv) + " -in '" +
                                in.string() + "' -out '" + out.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadRaw(out);
}

class SaveGameRunTest : public testhost::EngineTest {};

// The bundled run: the lobby's autosave and objectives, out with Use at the main entrance, through
// the loader and into the street, whose autosave carries what the lobby gave.
TEST_F(SaveGameRunTest, TheBundledRunSavesInTheLobbyCarriesTheStateThroughTheLoaderAndSavesInTheStreet) {
    const std::filesystem::path data = tempRoot / "run";
    std::string printed;
    ASSERT_EQ(RunWith(data, {"--run", SaveGameRun.string()}, &printed), 0) << printed;
    EXPECT_TRUE(InOrder(printed, {
                                     "note: into the lobby's autosave volume",
                                     "file: Data/SavedGame/Save0.sav written",
                                     "note: on to the objective volume",
                                     "hud: ObjectiveNotice: You have new objectives",
                                     "note: back out through the main entrance, with Use",
                                     "scene: scene \"SceneLoader\" loaded",
                                     "hud: Tip: Tip: ",
                                     "info: game state carried into StreetScene",
                                     "scene: scene \"StreetScene\" loaded",
                                     "note: across the street to its autosave",
                                     "file: Data/SavedGame/Save1.sav written",
                                     "player: at (0.00, 0.00, 16.00) Stand",
                                 }));
    EXPECT_EQ(Count(printed, ".sav written"), 2) << printed;
    EXPECT_EQ(Count(printed, "scene: scene \"SceneLoader\" loaded"), 1) << printed;
    const std::map<std::string, std::string> saves = Saves(data);
    ASSERT_EQ(saves.size(), 2u) << printed;
    const nlohmann::ordered_json street = nlohmann::ordered_json::parse(saves.at("Save1.sav"), nullptr, false);
    ASSERT_TRUE(street.is_object()) << saves.at("Save1.sav");
    EXPECT_EQ(street.value("scene", ""), "StreetScene");
    // The lobby's three objectives came along through the hand-over.
    const nlohmann::ordered_json& objectives = street["objectivesData"]["activeObjectives"];
    for (const char* id : {"0", "1", "2"}) EXPECT_TRUE(objectives.contains(id)) << id << " in " << street.dump();
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Sets what the next start restores, as the saves page leaves it for the loader.
void AskToLoad(const std::filesystem::path& data, const std::string& save) {
    const std::filesystem::path file = data / "Preferences.json";
    nlohmann::ordered_json prefs = nlohmann::ordered_json::parse(ReadRaw(file), nullptr, false);
    ASSERT_TRUE(prefs.is_object());
    prefs["int"]["LoadState"] = 1;
    prefs["string"]["LoadSaveName"] = save;
    WriteRaw(file, prefs.dump(2));
}

// One data folder through several runs, as a player's phone keeps it: a kill during a later
// autosave loses nothing, the saves page loads the newest save, and a damaged save starts a new
// game without touching the file. The killed run is a child process that re-runs this test from
// its start, so the folder comes through the environment and the other runs happen in the parent.
TEST_F(SaveGameRunTest, OneDataFolderSurvivesAKillLoadsThroughTheSavesPageAndStartsOverOnATruncatedSave) {
    constexpr const char* FolderVariable = "SHIPWRECK_SAVE_RUN_DATA";
    const char* inherited = std::getenv(FolderVariable);
    const std::filesystem::path data = inherited ? std::filesystem::path(inherited) : tempRoot / "run";
    const std::filesystem::path killRun = data.parent_path() / "kill.json";
    std::map<std::string, std::string> saves;
    std::string prefs, printed;
    if (!inherited) {
        ASSERT_EQ(RunWith(data, {"--run", SaveGameRun.string()}, &printed), 0) << printed;
        saves = Saves(data);
        ASSERT_EQ(saves.size(), 2u) << printed;
        prefs = ReadRaw(data / "Preferences.json");
        ASSERT_FALSE(prefs.empty());
        WriteRun(killRun, R"({ "seconds": 4, "steps": [
            { "at": 0.5, "do": "kill", "during": "*.sav" },
            { "at": 1.5, "do": "place", "position": [0, 0, 3], "yaw": 0 } ] })");
        ::setenv(FolderVariable, data.c_str(), 1);
    }

    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The child's own temporary folder would outlive it: the kill skips its tear-down.
            std::error_code ec;
            std::filesystem::remove_all(tempRoot, ec);
            RunWith(data, {"--scene", "OfficeScene", "--run", killRun.string()});
        },
        ::testing::KilledBySignal(SIGKILL), "");
    GTEST_FLAG_SET(death_test_style, style);
    ::unsetenv(FolderVariable);
    EXPECT_EQ(Saves(data), saves) << "a kill during a save must leave the numbered saves as they were";
    EXPECT_EQ(ReadRaw(data / "Preferences.json"), prefs);

    ASSERT_EQ(RunWith(data, {"--scene", "StreetScene", "--run", WriteRun(tempRoot / "load.json", LoadThroughTheSavesPanel)},
                      &printed),
              0)
        << printed;
    EXPECT_TRUE(InOrder(printed, {"hud: Game paused", "scene: scene \"SceneLoader\" loaded", "scene: scene \"StreetScene\" loaded",
                                  "info: game loaded from Save1.sav"}));
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();

    const std::string whole = ReadRaw(data / "Data/SavedGame/Save1.sav");
    const std::string truncated = whole.substr(0, whole.size() / 2);
    WriteRaw(data / "Data/SavedGame/Save1.sav", truncated);
    AskToLoad(data, "Save1.sav");
    logs.Clear();
    const std::string quiet = WriteRun(tempRoot / "quiet.json", R"({ "seconds": 2, "steps": [] })");
    ASSERT_EQ(RunWith(data, {"--scene", "StreetScene", "--run", quiet}, &printed), 0) << printed;
    const std::vector<std::string> errors = logs.Errors();
    ASSERT_EQ(errors.size(), 1u) << logs.Dump();
    EXPECT_NE(errors[0].find("Save1.sav"), std::string::npos) << errors[0];
    EXPECT_EQ(printed.find("game loaded"), std::string::npos) << printed;
    EXPECT_NE(printed.find("hud: Inventory: Painkillers"), std::string::npos) << "the starting items, as a new game\n" << printed;
    EXPECT_EQ(ReadRaw(data / "Data/SavedGame/Save1.sav"), truncated);
    const nlohmann::ordered_json after = nlohmann::ordered_json::parse(ReadRaw(data / "Preferences.json"), nullptr, false);
    EXPECT_EQ(after["int"].value("LoadState", -1), 0) << after.dump();
    logs.Clear();
}

class SaveGameKeyRunTest : public testhost::EngineTest {};

// With a save key the files are AES-128-CBC with the IV in front, as the command-line tool reads
// and writes them: a save it decrypts is the game's document, and a file it made loads.
TEST_F(SaveGameKeyRunTest, SavesAreWhatTheCommandLineToolReadsAndAFileItMadeLoadsThroughTheSavesPage) {
    const std::string key = "k3y-0f-sixteen-b";
    const std::filesystem::path data = tempRoot / "run";
    std::string printed;
    ASSERT_EQ(RunWith(data, {"--run", SaveGameRun.string(), "--save-key", key}, &printed), 0) << printed;
    EXPECT_EQ(Count(printed, ".sav written"), 2) << printed;
    const std::filesystem::path folder = data / "Data/SavedGame";
    const std::string street = ReadRaw(folder / "Save1.sav");
    ASSERT_GT(street.size(), 32u);
    EXPECT_EQ(street.find("StreetScene"), std::string::npos) << "the save is not encrypted";
    WriteRaw(tempRoot / "cipher", street.substr(16));
    const std::string plain = OpenSsl("-d", key, street.substr(0, 16), tempRoot / "cipher", tempRoot / "plain");
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(plain, nullptr, false);
    ASSERT_TRUE(document.is_object()) << plain;
    EXPECT_EQ(document.value("scene", ""), "StreetScene") << plain;

    // The tool's own file, under a new name, replaces the street's save as the newest one.
    const std::string iv = "0123456789abcdef";
    const std::string made = OpenSsl("-e", key, iv, tempRoot / "plain", tempRoot / "made");
    ASSERT_FALSE(made.empty());
    WriteRaw(folder / "Save2.sav", iv + made);
    std::filesystem::remove(folder / "Save1.sav");
    ASSERT_EQ(RunWith(data, {"--scene", "StreetScene", "--save-key", key, "--run",
                             WriteRun(tempRoot / "load.json", LoadThroughTheSavesPanel)},
                      &printed),
              0)
        << printed;
    EXPECT_NE(printed.find("info: game loaded from Save2.sav"), std::string::npos) << printed;
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
