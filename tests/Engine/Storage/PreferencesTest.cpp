/*
 * Exercises a key-value preferences store against real files in a temporary folder. Values go in
 * through the typed setters, reach the disk at Save, and are then checked through another store
 * opened on the same path or by comparing raw bytes. Tests that start from an open store share a
 * fixture; the damaged-file tests build their own stores, because the damage has to fall between a
 * save and the next opening. Log lines are captured and counted, so the number of errors a failure
 * reports is part of what is tested. The simulated failure before a rename is a static switch and
 * has to be turned off again.
 */
#include "Engine/Storage/Preferences.h"

#include "Engine/Storage/Files.h"

#include "tests/Engine/Storage/LogCapture.h"
#include "tests/Engine/Storage/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
// GCC 12 reports a false maybe-uninitialized inside <regex> at -O1 with sanitizers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // The folder is new, so a test body starts with an opened store and no file on disk.
    void SetUp() override { prefs.Open(file); }
    // An ASSERT that fails while the switch is on leaves the test body early; teardown still runs,
    // so later tests in the process can save.
    void TearDown() override { engine::Files::SetFailBeforeRenameForTesting(false); }

    // The second store knows just what reached the disk, so it plays the part of a restarted
    // program while prefs keeps its unsaved values in memory.
    std::unique_ptr<engine::Preferences> Reopened() const {
        auto other = std::make_unique<engine::Preferences>();
        other->Open(file);
        return other;
    }

    // Declared first because the path below is built from it, and destroyed last, so the folder is
    // removed after the store is gone.
    TempFolder folder;
    std::filesystem::path file = folder / "prefs.json";
    engine::Preferences prefs;
};

TEST_F(PreferencesTest, SavedValuesOfEveryTypeReadBackFromTheFile) {
    prefs.SetInt("x_silver", -42);
    // 2147483647 is the top of the 32-bit range and must pass the range check on reading.
    prefs.SetInt("x_max", std::numeric_limits<std::int32_t>::max());
    // 0.1f widened to double is about 0.10000000149, so the short text 0.1 has to parse back to
    // exactly the same float.
    prefs.SetFloat("x_look", 0.1f);
    // JSON has no number for infinity, so this value needs a special form in the file and must
    // survive it.
    prefs.SetFloat("x_inf", -std::numeric_limits<float>::infinity());
    // A key outside ASCII, and a value whose quotes and line break have to be escaped in JSON.
    prefs.SetString("ключ ✓", "värde \"quoted\"\n");
    ASSERT_TRUE(prefs.Save());

    auto other = Reopened();
    EXPECT_EQ(other->GetInt("x_silver"), -42);
    EXPECT_EQ(other->GetInt("x_max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(other->GetFloat("x_look"), 0.1f);
    EXPECT_EQ(other->GetFloat("x_inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(other->GetString("ключ ✓"), "värde \"quoted\"\n");
    // Floats are stored by their shortest text, not widened to 17 digits.
    EXPECT_NE(TempFolder::ReadRaw(file).find("0.1"), std::string::npos);
    EXPECT_EQ(TempFolder::ReadRaw(file).find("0.10000000149"), std::string::npos);
}

TEST_F(PreferencesTest, AbsentKeysAndWrongTypesReadTheDefault) {
    prefs.SetInt("i", 7);
    prefs.SetFloat("f", 2.5f);
    prefs.SetString("s", "text");

    EXPECT_EQ(prefs.GetInt("absent"), 0);
    EXPECT_EQ(prefs.GetFloat("absent"), 0.0f);
    EXPECT_EQ(prefs.GetString("absent"), "");
    EXPECT_EQ(prefs.GetInt("absent", 5), 5);

    // A key held under another type counts as absent for this getter: 2.5 is not cut to 2, and the
    // caller's default comes back.
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetInt("s", -1), -1);
    EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_EQ(prefs.GetString("f", "d"), "d");

    // A key rewritten with another type takes the new type.
    prefs.SetString("i", "now text");
    // The 7 stored earlier under this key must be gone; if both types were kept side by side, this
    // would read 7 instead of -1.
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_EQ(prefs.GetString("i"), "now text");
    EXPECT_TRUE(prefs.HasKey("i"));
}

TEST_F(PreferencesTest, KillLosesUnsavedWritesButKeepsSavedOnes) {
    prefs.SetInt("x_money", 100);
    prefs.SetString("x_name", "saved");
    ASSERT_TRUE(prefs.Save());

    // Three unsaved changes follow: an overwrite, an addition and a deletion. The kill has to undo
    // them all.
    prefs.SetInt("x_money", 250);
    prefs.SetInt("x_new", 1);
    prefs.DeleteKey("x_name");
    // The same object is queried afterwards, so the call has to leave it holding what the file
    // holds.
    prefs.SimulateKill();

    EXPECT_EQ(prefs.GetInt("x_money"), 100);
    EXPECT_FALSE(prefs.HasKey("x_new"));
    EXPECT_EQ(prefs.GetString("x_name"), "saved");
}

TEST_F(PreferencesTest, DeleteAllThenSaveLeavesAnEmptyStore) {
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    ASSERT_TRUE(prefs.Save());
    // One key goes singly first, so the clear below meets a store that already differs from the
    // file.
    prefs.DeleteKey("a");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(prefs.HasKey("b"));
    prefs.DeleteAll();
    // The file still lists both keys from the first save; without this second save the reopened
    // store would find them again.
    ASSERT_TRUE(prefs.Save());
    auto other = Reopened();
    EXPECT_FALSE(other->HasKey("a"));
    EXPECT_FALSE(other->HasKey("b"));
}

TEST_F(PreferencesTest, SaveInterruptedBeforeTheRenameKeepsThePreviousFile) {
    prefs.SetInt("x_tutorial", 3);
    ASSERT_TRUE(prefs.Save());
    // Raw bytes are kept, so the later comparison shows an untouched file and not just one with
    // equal values.
    const std::string before = TempFolder::ReadRaw(file);

    prefs.SetInt("x_tutorial", 4);
    engine::Files::SetFailBeforeRenameForTesting(true);
    // Capturing starts after the good save, so the count below belongs to the failed one.
    LogCapture logs;
    EXPECT_FALSE(prefs.Save());
    engine::Files::SetFailBeforeRenameForTesting(false);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Preferences"), 1);

    // The half-finished save left its temporary file behind, as a killed process would; the
    // restart sweeps it.
    EXPECT_EQ(folder.EntryCount(), 2);
    // The target changes only by the rename, which did not happen; the new value 4 went no further
    // than the temporary file.
    EXPECT_EQ(TempFolder::ReadRaw(file), before);
    prefs.SimulateKill();
    // Memory held 4 until the kill, so reading 3 shows that the value came from the file again.
    EXPECT_EQ(prefs.GetInt("x_tutorial"), 3);
    EXPECT_EQ(folder.EntryCount(), 1);
}

TEST_F(PreferencesTest, StrayCorruptTemporaryFileIsIgnored) {
    prefs.SetString("x_country", "NO");
    ASSERT_TRUE(prefs.Save());
    // The name has the form of the store's own temporaries, and the content breaks off inside an
    // object. Parsing it would fail, so the zero error count below shows that it was not read as
    // data.
    TempFolder::WriteRaw(folder / ".prefs.json.999-0.tmp", "{\"string\":{\"x_country\":");

    LogCapture logs;
    auto other = Reopened();
    EXPECT_EQ(other->GetString("x_country"), "NO");
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);

    // A later save still goes through and replaces the file.
    other->SetString("x_country", "SE");
    ASSERT_TRUE(other->Save());
    EXPECT_EQ(Reopened()->GetString("x_country"), "SE");
}

// A file that does not read at all: the store starts from defaults with one error, and the
// first save keeps the damaged file under a dated name before writing a fresh one.
struct UnreadableCase {
    // Becomes the last part of the test's name, where GoogleTest accepts letters, digits and
    // underscores.
    const char* name;
    // Receives the path of a good file holding x_silver = 5 and makes it unreadable, in place or
    // by replacing it.
    std::function<void(const std::filesystem::path&)> damage;
};

// Has no ready store, unlike the fixture above: the test opens one to write the good file and
// another after the damage.
class PreferencesUnreadableTest : public ::testing::TestWithParam<UnreadableCase> {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / "prefs.json";
};

TEST_P(PreferencesUnreadableTest, StartsFromDefaultsAndKeepsTheFileAsideAtTheFirstSave) {
    {
        // The writing store goes out of scope before the damage, so x_silver can afterwards be
        // found nowhere but in the file.
        engine::Preferences before;
        before.Open(file);
        before.SetInt("x_silver", 5);
        ASSERT_TRUE(before.Save());
    }
    GetParam().damage(file);
    // Noted before the save, because by then the damaged entry has another name; the checks at the
    // end depend on which kind it was.
    const bool wasFolder = std::filesystem::is_directory(file);
    // A folder has no bytes to read, and its placeholder here is never compared.
    const std::string damaged = wasFolder ? "" : TempFolder::ReadRaw(file);

    LogCapture logs;
    engine::Preferences prefs;
    // Open returns true even though the content was unusable; callers learn of the damage from the
    // log, not from the result.
    EXPECT_TRUE(prefs.Open(file));
    EXPECT_FALSE(prefs.HasKey("x_silver"));
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Preferences"), 1);
    EXPECT_TRUE(logs.Contains("does not read"));
    // Nothing is moved until there is something to save in its place.
    EXPECT_EQ(folder.EntryCount(), 1);

    prefs.SetInt("x_fresh", 1);
    ASSERT_TRUE(prefs.Save());
    // Still 1 after the save, so setting the file aside is not reported as a further error.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Preferences"), 1);
    // Gathers whatever stands beside prefs.json; exactly one entry is allowed, the one set aside.
    std::vector<std::filesystem::path> kept;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
        if (e.path() != file) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    // regex_match has to fit the entire name, so a leading dot or an added suffix would fail here.
    EXPECT_TRUE(std::regex_match(kept[0].filename().string(),
                                 std::regex(R"(prefs\.json\.damaged-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d)")))
        << kept[0];
    // The entry is moved as it was: a folder stays a folder, and a file keeps its bytes.
    EXPECT_EQ(std::filesystem::is_directory(kept[0]), wasFolder);
    if (!wasFolder) {
        EXPECT_EQ(TempFolder::ReadRaw(kept[0]), damaged);
    }
    EXPECT_TRUE(logs.Contains(kept[0].filename().string()));

    // Another opening reads the fresh file without an error, so the damage is reported once and
    // not at every start.
    engine::Preferences next;
    LogCapture nextLogs;
    next.Open(file);
    EXPECT_EQ(next.GetInt("x_fresh"), 1);
    EXPECT_EQ(nextLogs.Count(engine::LogLevel::Error), 0);
    // Only the first save moves anything.
    ASSERT_TRUE(prefs.Save());
    // The current file and one kept copy make 2; setting the good file aside as well would give 3.
    EXPECT_EQ(folder.EntryCount(), 2);
}

// The cases spoil the file as a whole, by syntax, size or kind, so no entry can be rescued. Files
// with single bad entries are covered by the tests further down.
INSTANTIATE_TEST_SUITE_P(
    Damage, PreferencesUnreadableTest,
    ::testing::Values(
        UnreadableCase{"Empty", [](const auto& f) { TempFolder::WriteRaw(f, ""); }},
        UnreadableCase{"Garbage", [](const auto& f) { TempFolder::WriteRaw(f, "\x01\xFFgarbage{{"); }},
        UnreadableCase{"Truncated",
                       [](const auto& f) {
                           // Read in full before WriteRaw opens the same path, since opening
                           // truncates it. The first half of a JSON object has lost its closing
                           // brace.
                           const std::string whole = TempFolder::ReadRaw(f);
                           TempFolder::WriteRaw(f, whole.substr(0, whole.size() / 2));
                       }},
        // The JSON reader refuses a number beyond the double range outright, so such a file
        // cannot be read entry by entry.
        UnreadableCase{"NumberBeyondDouble",
                       [](const auto& f) { TempFolder::WriteRaw(f, R"({"float": {"a": 1e400}, "int": {"b": 1}})"); }},
        UnreadableCase{"NotAnObject", [](const auto& f) { TempFolder::WriteRaw(f, "[1, 2, 3]"); }},
        UnreadableCase{"OverTheBound",
                       [](const auto& f) {
                           // The value alone fills MaxFileBytes, and the braces, key and quotes
                           // push the file over it. The JSON is well formed, so size is the sole
                           // ground for refusing it.
                           TempFolder::WriteRaw(f, "{\"string\": {\"a\": \"" +
                                                       std::string(engine::Preferences::MaxFileBytes, 'x') + "\"}}");
                       }},
        UnreadableCase{"FolderInItsPlace",
                       [](const auto& f) {
                           // create_directory cannot make a folder where a file of that name
                           // exists, so the file goes first.
                           std::filesystem::remove(f);
                           std::filesystem::create_directory(f);
                           // With an entry inside, a plain remove cannot delete the folder, so it
                           // has to be moved aside whole.
                           TempFolder::WriteRaw(f / "inside.txt", "x");
                       }}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, BadEntriesAreDroppedWithALogLineAndTheRestKept) {
    // The values sit on different sides of the limits. 3000000000 is above 2147483647 but fits 64
    // bits, 18446744073709551615 exceeds even a signed 64-bit integer, and 1e300 is a valid double
    // too large for a float. 1.5 must not be cut to 1, nor the text "5" converted.
    TempFolder::WriteRaw(file, R"({
        "int": {"good_int": 7, "big": 3000000000, "small": -3000000000, "huge": 18446744073709551615,
                "text": "5", "real": 1.5, "none": null},
        "float": {"good_float": 0.25, "good_inf": "-Infinity", "wide": 1e300,
                  "flag": true, "word": "abc"},
        "string": {"good_string": "kept", "number": 1, "list": []},
        "extra": {"x": 1},
        "stray": 0
    })");
    LogCapture logs;
    engine::Preferences other;
    EXPECT_TRUE(other.Open(file));
    EXPECT_EQ(other.GetInt("good_int"), 7);
    EXPECT_EQ(other.GetFloat("good_float"), 0.25f);
    // Infinity is written as a string, so the float section accepts this particular text while
    // "abc" beside it is dropped.
    EXPECT_EQ(other.GetFloat("good_inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(other.GetString("good_string"), "kept");
    // The last name, x, sits inside the unknown section, whose content must not turn up under any
    // type.
    for (const char* dropped : {"big", "small", "huge", "text", "real", "none", "wide", "flag", "word",
                                "number", "list", "x"})
        EXPECT_FALSE(other.HasKey(dropped)) << dropped;

    // 13 bad entries: the first three (in key order) named, then the count of the rest.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Preferences"), 4);
    // Sorted by key, the sections run extra, float, int, stray, string. The first three bad
    // entries are thus extra itself, then flag and wide in float; word is already the fourth.
    // Three named lines and one summary line make 4, and 13 - 3 leaves the 10 in the summary.
    EXPECT_TRUE(logs.Contains("dropped section 'extra'"));
    EXPECT_TRUE(logs.Contains("dropped float 'flag'"));
    EXPECT_TRUE(logs.Contains("dropped float 'wide'"));
    EXPECT_TRUE(logs.Contains("10 more bad entries dropped"));

    // A file that read is no damaged file: the save replaces it, keeping nothing aside.
    ASSERT_TRUE(other.Save());
    EXPECT_EQ(folder.EntryCount(), 1);
    auto again = Reopened();
    EXPECT_EQ(again->GetInt("good_int"), 7);
    EXPECT_FALSE(again->HasKey("big"));
}

TEST_F(PreferencesTest, EachKindOfBadEntryIsNamedWithItsReason) {
    struct Case {
        const char* file;
        // A regular expression, not plain text: the .* skips the file path, which differs from run
        // to run.
        const char* logged;
    };
    // A good entry, kept, stands beside one bad entry or section, so a case also shows that the
    // damage does not spread. The numbers lie just past the limits: 2147483648 is one above the
    // largest 32-bit integer, and 1e39 exceeds the float maximum of about 3.4e38.
    const Case cases[] = {
        {R"({"int": {"a": 2147483648, "kept": 1}})", "int 'a' from .*: out of the 32-bit range"},
        {R"({"int": {"a": "text", "kept": 1}})", "int 'a' from .*: not an integer"},
        {R"({"int": {"kept": 1}, "float": {"a": 1e39}})", "float 'a' from .*: out of the float range"},
        {R"({"int": {"kept": 1}, "float": {"a": "1,5"}})", "float 'a' from .*: not a number"},
        {R"({"int": {"kept": 1}, "string": {"a": 1}})", "string 'a' from .*: not a string"},
        {R"({"int": {"kept": 1}, "string": 5})", "section 'string' from .*: not an object"},
        {R"({"int": {"kept": 1}, "other": {"a": 1}})", "section 'other' from .*: unknown section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempFolder::WriteRaw(file, c.file);
        // Created anew in each round, so the expected count stays 1 instead of growing with the
        // cases.
        LogCapture logs;
        engine::Preferences other;
        EXPECT_TRUE(other.Open(file));
        EXPECT_EQ(other.GetInt("kept"), 1);
        EXPECT_FALSE(other.HasKey("a"));
        EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Preferences"), 1);
        bool found = false;
        // regex_search accepts a match anywhere in the line, and one fitting line is enough.
        for (const std::string& line : logs.Texts()) found = found || std::regex_search(line, std::regex(c.logged));
        EXPECT_TRUE(found) << c.logged;
    }
}

TEST_F(PreferencesTest, AHostileKeyIsShortenedInTheLog) {
    const std::string key(100000, 'k');
    TempFolder::WriteRaw(file, "{\"int\": {\"" + key + "\": \"text\"}}");
    LogCapture logs;
    engine::Preferences other;
    other.Open(file);
    // An ASSERT, because with no captured line the loop below would pass without checking
    // anything.
    ASSERT_EQ(logs.Count(engine::LogLevel::Error, "Preferences"), 1);
    // Quoting the key whole would take over 100000 characters; the limit of 400 leaves room for a
    // shortened key, the path and the reason.
    for (const std::string& line : logs.Texts()) EXPECT_LT(line.size(), 400u);
}

TEST_F(PreferencesTest, ASaveThatWouldNotReadBackIsRefusedAndTheOldFileKept) {
    prefs.SetInt("x_money", 10);
    ASSERT_TRUE(prefs.Save());
    const std::string before = TempFolder::ReadRaw(file);

    // The value alone is as long as the largest file Open accepts, so with the JSON around it the
    // result could not be read back.
    prefs.SetString("x_blob", std::string(engine::Preferences::MaxFileBytes, 'b'));
    LogCapture logs;
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.Save());  // the same failure again is not logged again
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Preferences"), 1);
    EXPECT_EQ(TempFolder::ReadRaw(file), before);

    // With the large value gone the same store saves again, so a refused save does not block later
    // ones.
    prefs.DeleteKey("x_blob");
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Reopened()->GetInt("x_money"), 10);
}

TEST_F(PreferencesTest, OpeningTheStoreSweepsTheLeftoversOfInterruptedSaves) {
    prefs.SetInt("x_tutorial", 1);
    ASSERT_TRUE(prefs.Save());
    const std::string own = std::to_string(::getpid());
    // Linux keeps process ids at or below 4194304, so no running process can own this name.
    const char* leftovers[] = {".prefs.json.999999999-0.tmp"};          // a writer long gone
    // The parent process runs while the test does, so its temporary may belong to a save still in
    // progress and must stay.
    const std::string alive = ".prefs.json." + std::to_string(::getppid()) + "-0.tmp";  // still running
    // Near misses of the pattern: another file's temporary, one without the leading dot, and one
    // without a process number.
    const char* unrelated[] = {".other.json.999999999-0.tmp", "prefs.json.tmp", ".prefs.json.tmp"};
    for (const char* name : leftovers) TempFolder::WriteRaw(folder / name, "{");
    for (const char* name : unrelated) TempFolder::WriteRaw(folder / name, "{");
    TempFolder::WriteRaw(folder / alive, "{");
    // One of this process's own, cut short before its rename.
    engine::Files::SetFailBeforeRenameForTesting(true);
    prefs.SetInt("x_tutorial", 2);
    EXPECT_FALSE(prefs.Save());
    engine::Files::SetFailBeforeRenameForTesting(false);
    // prefs.json, one dead writer's file, three unrelated ones, the parent's, and this process's
    // own cut-short save: 1 + 1 + 3 + 1 + 1 = 7.
    EXPECT_EQ(folder.EntryCount(), 7);

    auto other = Reopened();
    EXPECT_EQ(other->GetInt("x_tutorial"), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / leftovers[0]));
    EXPECT_TRUE(std::filesystem::exists(folder / alive));
    for (const char* name : unrelated) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    // From the 7, the dead writer's file and this process's own are gone. This process is alive,
    // so being alive is not by itself what protects a temporary.
    EXPECT_EQ(folder.EntryCount(), 5) << "the interrupted save's own temporary (pid " << own << ") is swept";
}

TEST_F(PreferencesTest, MissingFileIsAnEmptyStoreWithoutError) {
    LogCapture logs;
    engine::Preferences other;
    // Neither the folder nor the file exists; opening must accept that, and the folder is made at
    // the save.
    EXPECT_TRUE(other.Open(folder / "nested" / "new.json"));
    EXPECT_FALSE(other.HasKey("x"));
    other.SetInt("x", 1);
    EXPECT_TRUE(other.Save());  // creates the folder
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
}

TEST_F(PreferencesTest, SaveWithoutAFileFailsAndKeepsTheValues) {
    LogCapture logs;
    engine::Preferences unopened;
    // Without an Open there is no path to write to, yet values can be set and read in memory.
    unopened.SetInt("x", 1);
    EXPECT_FALSE(unopened.Save());
    EXPECT_EQ(unopened.GetInt("x"), 1);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Preferences"), 1);
}

TEST(PreferencesInstance, ProcessWideStoreFollowsOpen) {
    TempFolder folder;
    engine::Preferences& store = engine::Prefs();
    // Both calls must yield one object, or parts of a program would see different values.
    EXPECT_EQ(&store, &engine::Prefs());
    store.Open(folder / "a.json");
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Save());
    // Opening another file replaces what the store held: k belongs to a.json and must not be
    // carried over.
    store.Open(folder / "b.json");
    EXPECT_FALSE(store.HasKey("k"));
    store.Open(folder / "a.json");
    EXPECT_EQ(store.GetInt("k"), 1);
    // The store outlives this test and the folder does not, so the last path given to it must not
    // lie inside the folder.
    store.Open({});
}

}  // namespace
