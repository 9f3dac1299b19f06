#include "Engine/Storage/Preferences.h"

#include "Engine/Storage/Files.h"

#include "tests/Engine/Storage/LogCapture.h"
#include "tests/Engine/Storage/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { prefs.Open(file); }
    void TearDown() override { engine::Files::SetFailBeforeRenameForTesting(false); }

    std::unique_ptr<engine::Preferences> Reopened() const {
        auto other = std::make_unique<engine::Preferences>();
        other->Open(file);
        return other;
    }

    TempFolder folder;
    std::filesystem::path file = folder / "prefs.json";
    engine::Preferences prefs;
};

TEST_F(PreferencesTest, SavedValuesOfEveryTypeReadBackFromTheFile) {
    prefs.SetInt("x_silver", -42);
    prefs.SetInt("x_max", std::numeric_limits<std::int32_t>::max());
    prefs.SetFloat("x_look", 0.1f);
    prefs.SetFloat("x_inf", -std::numeric_limits<float>::infinity());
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

    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetInt("s", -1), -1);
    EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_EQ(prefs.GetString("f", "d"), "d");

    // A key rewritten with another type takes the new type.
    prefs.SetString("i", "now text");
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_EQ(prefs.GetString("i"), "now text");
    EXPECT_TRUE(prefs.HasKey("i"));
}

TEST_F(PreferencesTest, KillLosesUnsavedWritesButKeepsSavedOnes) {
    prefs.SetInt("x_money", 100);
    prefs.SetString("x_name", "saved");
    ASSERT_TRUE(prefs.Save());

    prefs.SetInt("x_money", 250);
    prefs.SetInt("x_new", 1);
    prefs.DeleteKey("x_name");
    prefs.SimulateKill();

    EXPECT_EQ(prefs.GetInt("x_money"), 100);
    EXPECT_FALSE(prefs.HasKey("x_new"));
    EXPECT_EQ(prefs.GetString("x_name"), "saved");
}

TEST_F(PreferencesTest, DeleteAllThenSaveLeavesAnEmptyStore) {
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    ASSERT_TRUE(prefs.Save());
    prefs.DeleteKey("a");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(prefs.HasKey("b"));
    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Save());
    auto other = Reopened();
    EXPECT_FALSE(other->HasKey("a"));
    EXPECT_FALSE(other->HasKey("b"));
}

TEST_F(PreferencesTest, SaveInterruptedBeforeTheRenameKeepsThePreviousFile) {
    prefs.SetInt("x_tutorial", 3);
    ASSERT_TRUE(prefs.Save());
    const std::string before = TempFolder::ReadRaw(file);

    prefs.SetInt("x_tutorial", 4);
    engine::Files::SetFailBeforeRenameForTesting(true);
    LogCapture logs;
    EXPECT_FALSE(prefs.Save());
    engine::Files::SetFailBeforeRenameForTesting(false);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Preferences"), 1);

    // The half-finished save left its temporary file behind, as a killed process would.
    EXPECT_EQ(folder.EntryCount(), 2);
    EXPECT_EQ(TempFolder::ReadRaw(file), before);
    prefs.SimulateKill();
    EXPECT_EQ(prefs.GetInt("x_tutorial"), 3);
}

TEST_F(PreferencesTest, StrayCorruptTemporaryFileIsIgnored) {
    prefs.SetString("x_country", "NO");
    ASSERT_TRUE(prefs.Save());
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

TEST_F(PreferencesTest, CorruptFilesReadAsEmptyWithOneLoggedError) {
    const char* cases[] = {
        "",
        "{not json",
        "[1, 2, 3]",
        "{\"int\": 5}",
        "{\"int\": {\"a\": \"text\"}}",
        "{\"int\": {\"a\": 3000000000}}",
        "{\"float\": {\"a\": true}}",
        "{\"string\": {\"a\": 1}}",
        "{\"other\": {}}",
        "{\"int\": {\"good\": 1}, \"string\": {\"bad\": null}}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        TempFolder::WriteRaw(file, text);
        LogCapture logs;
        engine::Preferences other;
        EXPECT_FALSE(other.Open(file));
        EXPECT_FALSE(other.HasKey("a"));
        EXPECT_FALSE(other.HasKey("good"));
        EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Preferences"), 1);

        other.SetInt("fresh", 1);
        EXPECT_TRUE(other.Save());
        EXPECT_EQ(Reopened()->GetInt("fresh"), 1);
    }
}

TEST_F(PreferencesTest, MissingFileIsAnEmptyStoreWithoutError) {
    LogCapture logs;
    engine::Preferences other;
    EXPECT_TRUE(other.Open(folder / "nested" / "new.json"));
    EXPECT_FALSE(other.HasKey("x"));
    other.SetInt("x", 1);
    EXPECT_TRUE(other.Save());  // creates the folder
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
}

TEST_F(PreferencesTest, SaveWithoutAFileFailsAndKeepsTheValues) {
    LogCapture logs;
    engine::Preferences unopened;
    unopened.SetInt("x", 1);
    EXPECT_FALSE(unopened.Save());
    EXPECT_EQ(unopened.GetInt("x"), 1);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Preferences"), 1);
}

TEST(PreferencesInstance, ProcessWideStoreFollowsOpen) {
    TempFolder folder;
    engine::Preferences& store = engine::Prefs();
    EXPECT_EQ(&store, &engine::Prefs());
    store.Open(folder / "a.json");
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Save());
    store.Open(folder / "b.json");
    EXPECT_FALSE(store.HasKey("k"));
    store.Open(folder / "a.json");
    EXPECT_EQ(store.GetInt("k"), 1);
    store.Open({});
}

}  // namespace
