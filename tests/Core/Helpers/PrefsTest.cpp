/*
 * Checks the Prefs helpers against the engine's own preference store, in both directions. Values
 * written through a helper are read back with engine::Prefs(), which pins the key names and the
 * stored form, and the typed Load then reads those same keys. The fixture empties the store before
 * each test.
 */
#include "Core/Helpers/Prefs.h"

#include "Engine/Storage/Preferences.h"
#include "tests/Host/TestHost.h"

#include <any>
#include <string>

namespace {

class PrefsTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Without this, keys left by an earlier test could break the checks on absent keys.
        engine::Prefs().DeleteAll();
    }
};

TEST_F(PrefsTest, HandOverKeysReadZeroOrEmptyWhenAbsentAndPresenceIsSeparate) {
    EXPECT_EQ(Prefs::Game_LoadState(), 0);
    // The getter gives "" both for a missing key and for a stored empty name, so only Exist can
    // tell the two apart.
    EXPECT_EQ(Prefs::Game_LevelName(), "");
    EXPECT_FALSE(Prefs::Exist("LevelToLoad"));
    Prefs::Game_LoadState(2);
    Prefs::Game_LevelName("StreetScene");
    Prefs::Game_SaveName("");
    EXPECT_EQ(engine::Prefs().GetInt("LoadState"), 2);
    EXPECT_EQ(engine::Prefs().GetString("LevelToLoad"), "StreetScene");
    EXPECT_TRUE(Prefs::Exist("LoadSaveName"));  // an empty name is still a written key
}

TEST_F(PrefsTest, TypedHelpersStoreTextNumbersAndBoolsAsTheStoreExpects) {
    Prefs::Save("text", std::string("Save1.sav"));
    Prefs::Save("count", 42);
    Prefs::Save("ratio", 0.25f);
    Prefs::Save("flag", true);
    EXPECT_EQ(engine::Prefs().GetString("text"), "Save1.sav");
    EXPECT_EQ(engine::Prefs().GetInt("count"), 42);
    EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("ratio"), 0.25f);
    EXPECT_EQ(engine::Prefs().GetInt("flag"), 1);  // booleans are 1 and 0

    EXPECT_EQ(Prefs::Load<std::string>("text"), std::optional<std::string>("Save1.sav"));
    EXPECT_EQ(Prefs::Load<int>("count"), std::optional<int>(42));
    EXPECT_EQ(Prefs::Load<float>("ratio"), std::optional<float>(0.25f));
    EXPECT_EQ(Prefs::Load<bool>("flag"), std::optional<bool>(true));
    engine::Prefs().SetInt("flag", 7);
    EXPECT_EQ(Prefs::Load<bool>("flag"), std::optional<bool>(true));  // any int but 0
    // The key exists, but double is not a supported type, so Load gives nullopt instead of
    // converting the stored float.
    EXPECT_EQ(Prefs::Load<double>("ratio"), std::nullopt);
}

TEST_F(PrefsTest, AnUnsupportedTypeIsLoggedAndStoresNothing) {
    Prefs::Save("big", 3.5);  // a double
    EXPECT_TRUE(logs.Contains("[Prefs] Supported types are (string, int, float, bool)!")) << logs.Dump();
    EXPECT_FALSE(engine::Prefs().HasKey("big"));
}

}  // namespace
