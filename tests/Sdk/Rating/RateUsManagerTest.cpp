/*
 * Covers the decision to ask for a rating and the opening of the store page, with a simulated
 * device and URL opener. Rating opens the page and, if that succeeds, stores a flag that stops
 * further prompts; a failed attempt leaves the player unrated. The manager caches its flags in
 * statics on first use, so a simulated restart has to reload the store and also run the reset
 * hooks before stored values are read again.
 */
#include "Sdk/Rating/RateUsManager.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Platform/SimulatedApplication.h"
#include "Engine/Platform/SimulatedUrlOpener.h"
#include "Engine/Storage/Preferences.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using Brisel::Sdk::RateUsManager;

class RateUsManagerTest : public testhost::EngineTest {
protected:
    // Edits the installed application in place. Call it before RateUs, which needs the platform
    // and the app id to choose and build the address.
    void UseDevice(const std::string& platform, const std::string& appId) {
        auto& info = dynamic_cast<engine::SimulatedApplication&>(engine::Application::Instance()).Configure();
        info.platformName = platform;
        info.identifier = appId;
    }
    engine::SimulatedUrlOpener& Opener() {
        return dynamic_cast<engine::SimulatedUrlOpener&>(engine::UrlOpener::Instance());
    }
    // A new process: the store is read again from its file, and the statics start over.
    void Restart() {
        const std::filesystem::path file = engine::Prefs().FilePath();
        ASSERT_TRUE(engine::Prefs().Open(file));
        // Without the hooks the manager would answer from its cached flags, and the test would
        // prove nothing about the file.
        engine::RunResetHooks();
    }
};

TEST_F(RateUsManagerTest, RatingOpensTheStorePageOnceAlsoAfterARestart) {
    UseDevice("Android", "com.brisel.shipwreck");
    EXPECT_TRUE(RateUsManager::CanShow());  // a new install

    RateUsManager::RateUs();
    ASSERT_EQ(Opener().Opened(), std::vector<std::string>{"market://details?id=com.brisel.shipwreck"});
    EXPECT_TRUE(RateUsManager::IsRated());
    EXPECT_FALSE(RateUsManager::CanShow());
    // The second call finds the player already rated and opens nothing, so the count stays at 1.
    RateUsManager::RateUs();
    EXPECT_EQ(Opener().Opened().size(), 1u);

    Restart();
    EXPECT_FALSE(RateUsManager::CanShow());
    RateUsManager::RateUs();
    EXPECT_EQ(Opener().Opened().size(), 1u);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// One way in which the store page fails to open, with the traces it should leave.
struct UnopenedCase {
    const char* name;
    const char* platform;
    const char* appId;
    bool refused;  // reached the opener, which said no
    bool logged;   // one error (ours or the opener's) and one line of ours
};

class RateUsUnopenedTest : public RateUsManagerTest, public ::testing::WithParamInterface<UnopenedCase> {};

TEST_P(RateUsUnopenedTest, LeavesThePlayerUnrated) {
    const UnopenedCase& c = GetParam();
    UseDevice(c.platform, c.appId);
    RateUsManager::RateUs();
    EXPECT_TRUE(Opener().Opened().empty());
    // Tells an attempt that the opener turned down from one that stopped before reaching it.
    EXPECT_EQ(Opener().Refused().size(), c.refused ? 1u : 0u);
    EXPECT_EQ(logs.Count("[RateUsManager]"), c.logged ? 1 : 0) << logs.Dump();
    EXPECT_EQ(logs.Errors().size(), c.logged ? 1u : 0u) << logs.Dump();
    EXPECT_FALSE(RateUsManager::IsRated());
    EXPECT_TRUE(RateUsManager::CanShow());

    Restart();
    // The key must be absent, not stored as 0: a failed attempt writes nothing.
    EXPECT_FALSE(engine::Prefs().HasKey("x_rated"));
    EXPECT_TRUE(RateUsManager::CanShow());
}

// The desktop does nothing and stays silent. An empty id is stopped with an error before the
// opener is asked. The id with a space gets as far as the opener, which refuses the address.
INSTANTIATE_TEST_SUITE_P(
    Pages, RateUsUnopenedTest,
    ::testing::Values(UnopenedCase{"desktop", "Desktop", "com.brisel.shipwreck", false, false},
                      UnopenedCase{"empty app id", "Android", "", false, true},
                      UnopenedCase{"refused address", "Android", "com.brisel ship", true, true}),
    [](const ::testing::TestParamInfo<UnopenedCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// A stored state and how it should read. The same value goes under both flag keys; with present
// false nothing is written and value is unused.
struct StoredCase {
    const char* name;
    bool present;
    int value;
    bool rated;
};

class RateUsStoredTest : public RateUsManagerTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(RateUsStoredTest, ReadsTheFlagsOnFirstUse) {
    const StoredCase& c = GetParam();
    if (c.present) {
        engine::Prefs().SetInt("x_rated", c.value);
        engine::Prefs().SetInt("x_rate_dont_show", c.value);
    }
    // This first read fills the cache, so the stored values have to be in place before it.
    EXPECT_EQ(RateUsManager::IsRated(), c.rated);
    EXPECT_EQ(RateUsManager::IsDontShowRateUs(), c.rated);
    EXPECT_EQ(RateUsManager::CanShow(), !c.rated);
    // Read once: later writes behind its back are not seen.
    engine::Prefs().SetInt("x_rated", c.rated ? 0 : 1);
    EXPECT_EQ(RateUsManager::IsRated(), c.rated);
}

INSTANTIATE_TEST_SUITE_P(Flags, RateUsStoredTest,
                         ::testing::Values(StoredCase{"missing", false, 0, false}, StoredCase{"one", true, 1, true},
                                           StoredCase{"zero", true, 0, false}, StoredCase{"two", true, 2, false}),
                         [](const ::testing::TestParamInfo<StoredCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(RateUsManagerTest, FlagsSetDirectlyAreSavedAtOnce) {
    RateUsManager::DontShowRateUs();
    EXPECT_TRUE(RateUsManager::IsDontShowRateUs());
    EXPECT_TRUE(RateUsManager::CanShow());  // the don't-show flag is only kept
    RateUsManager::SetRated();
    EXPECT_FALSE(RateUsManager::CanShow());

    engine::Prefs().SimulateKill();  // nothing unsaved survives this
    // The hooks run after the kill, so the next reads fetch the flags from what had been saved and
    // not from the statics set above.
    engine::RunResetHooks();
    EXPECT_TRUE(RateUsManager::IsDontShowRateUs());
    EXPECT_TRUE(RateUsManager::IsRated());
}

}  // namespace
