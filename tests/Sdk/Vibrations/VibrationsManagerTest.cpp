/*
 * Calls the static VibrationsManager and reads back what reached the simulated vibrator. The
 * on/off switch lives in preferences under "x_vibrations_enabled", so the tests also cover a
 * simulated restart and values stored before the manager is first used. The parameterised suite
 * reuses the plain fixture and runs once for each stored case.
 */
#include "Sdk/Vibrations/VibrationsManager.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Platform/SimulatedVibrator.h"
#include "Engine/Storage/Preferences.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Brisel::Sdk::VibrationsManager;
using Buzz = engine::SimulatedVibrator::Buzz;

class VibrationsManagerTest : public testhost::EngineTest {
protected:
    engine::SimulatedVibrator& Vibrator() {
        return dynamic_cast<engine::SimulatedVibrator&>(engine::Vibrator::Instance());
    }
};

TEST_F(VibrationsManagerTest, ANewPlayerFeelsBothKinds) {
    EXPECT_TRUE(VibrationsManager::IsVibrationsEnable());
    VibrationsManager::VibrateWeek();
    VibrationsManager::VibrateStrong();
    VibrationsManager::Vibrate(static_cast<VibrationsManager::VibrationType>(7));  // no such kind: nothing
    // Buzzes are listed in call order: VibrateWeek gives {false, 30}, VibrateStrong gives {true,
    // 0}, and the unknown kind adds no entry.
    EXPECT_EQ(Vibrator().Buzzes(), (std::vector<Buzz>{{false, 30}, {true, 0}}));
    EXPECT_EQ(Vibrator().InitCount(), 1);  // on first use only
}

TEST_F(VibrationsManagerTest, SwitchedOffStaysQuietAlsoAfterARestart) {
    VibrationsManager::SetVibrationsEnabled(false);
    VibrationsManager::VibrateWeek();
    VibrationsManager::VibrateStrong();
    EXPECT_TRUE(Vibrator().Buzzes().empty());

    engine::Prefs().SimulateKill();  // the switch was saved at once
    // Run after the kill so that the manager starts afresh and its answer has to come from the
    // stored value.
    engine::RunResetHooks();
    EXPECT_FALSE(VibrationsManager::IsVibrationsEnable());
    VibrationsManager::VibrateStrong();
    EXPECT_TRUE(Vibrator().Buzzes().empty());

    VibrationsManager::SetVibrationsEnabled(true);
    VibrationsManager::VibrateWeek();
    EXPECT_EQ(Vibrator().Buzzes(), (std::vector<Buzz>{{false, 30}}));
    EXPECT_EQ(engine::Prefs().GetInt("x_vibrations_enabled", -1), 1);
}

// When present is false nothing is stored and value is ignored.
struct StoredCase {
    const char* name;
    bool present;
    int value;
    bool enabled;
};

class VibrationsStoredTest : public VibrationsManagerTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(VibrationsStoredTest, CountsOnlyOneAsOn) {
    const StoredCase& c = GetParam();
    // Stored before the first call to the manager. A missing key counts as on, while a stored 2
    // counts as off.
    if (c.present) engine::Prefs().SetInt("x_vibrations_enabled", c.value);
    EXPECT_EQ(VibrationsManager::IsVibrationsEnable(), c.enabled);
    VibrationsManager::VibrateWeek();
    EXPECT_EQ(Vibrator().Buzzes().size(), c.enabled ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Switch, VibrationsStoredTest,
                         ::testing::Values(StoredCase{"missing", false, 0, true}, StoredCase{"one", true, 1, true},
                                           StoredCase{"zero", true, 0, false}, StoredCase{"two", true, 2, false}),
                         [](const ::testing::TestParamInfo<StoredCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

}  // namespace
