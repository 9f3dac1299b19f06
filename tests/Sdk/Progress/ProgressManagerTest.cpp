/*
 * Exercises saving of game progress against a real preference file: typed values, dates and the
 * periodic save made by a controller component. Tests write through the progress classes, then
 * either reopen the store or search its file, so they can tell values held in memory from values
 * that reached the disk. The controller tests advance simulated frames and depend on an order:
 * spawn the controller, step once so that it starts, then announce that the SDK is ready.
 */
#include "Sdk/Progress/ProgressManager.h"
#include "Sdk/Progress/ProgressManagerController.h"
#include "Sdk/Scripts/Helpers/PreferenceStoreExtensions.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Core/Time.h"
#include "Engine/Platform/Bootstrap.h"
#include "Engine/Storage/NumberText.h"
#include "Engine/Storage/Preferences.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Brisel::Sdk::BriselSdkManager;
using Brisel::Sdk::PreferenceStoreHelper;
using Brisel::Sdk::ProgressManager;
using Brisel::Sdk::ProgressManagerController;

class ProgressManagerTest : public testhost::EngineTest {
protected:
    // Reopening the file is what the next process start does.
    void Restart() {
        // Reopening replaces what is in memory with the file's content, so unsaved writes vanish.
        // A failed ASSERT leaves this helper but not the test that called it.
        std::filesystem::path file = engine::Prefs().FilePath();
        ASSERT_TRUE(engine::Prefs().Open(file));
    }
    // Whether the file on disk holds the key: what a save wrote.
    bool OnDisk(const std::string& key) const {
        // Searches the raw text for the key in double quotes, so a stored string equal to the key
        // would match too. A file that can't be opened gives empty text and therefore false.
        std::ifstream in(engine::Prefs().FilePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str().find("\"" + key + "\"") != std::string::npos;
    }
};

TEST_F(ProgressManagerTest, KeysSurviveARestartOfTheStore) {
    ProgressManager::SetInt("x_silver_count", 42);
    // 0.25 and 1.5 are exact in binary, so a difference after the restart comes from storage and
    // not from rounding.
    ProgressManager::SetFloat("audio_volume", 0.25f);
    ProgressManager::SetString("x_founded_engines", "1,3");
    ProgressManager::SetDouble("x_money_count", 1.5);
    ASSERT_TRUE(ProgressManager::Save());
    ProgressManager::SetInt("x_unsaved", 7);  // written after the save: lost with the process

    Restart();
    EXPECT_EQ(ProgressManager::GetInt("x_silver_count", 0), 42);
    EXPECT_FLOAT_EQ(ProgressManager::GetFloat("audio_volume", 1.0f), 0.25f);
    EXPECT_EQ(ProgressManager::GetString("x_founded_engines"), "1,3");
    EXPECT_DOUBLE_EQ(ProgressManager::GetDouble("x_money_count", 0.0), 1.5);
    // A double is kept as a string entry, which is why the plain string getter can read it.
    EXPECT_EQ(engine::Prefs().GetString("x_money_count"), "1.5");
    EXPECT_FALSE(ProgressManager::HasKey("x_unsaved"));
}

TEST_F(ProgressManagerTest, MissingOrUnreadableValuesReadTheDefault) {
    // Without a default the string getter returns an empty optional, so a caller can tell an
    // absent key from a stored text.
    EXPECT_EQ(ProgressManager::GetString("absent"), std::nullopt);
    EXPECT_EQ(ProgressManager::GetString("absent", "fallback"), "fallback");
    EXPECT_EQ(ProgressManager::GetInt("absent", -1), -1);
    ProgressManager::SetString("x_bad_double", "abc");
    EXPECT_DOUBLE_EQ(ProgressManager::GetDouble("x_bad_double", 2.5), 2.5);
    EXPECT_DOUBLE_EQ(ProgressManager::GetDouble("absent", 3.5), 3.5);
}

TEST_F(ProgressManagerTest, DateTimeReadsBackToTheSecondAndIsSavedAtOnce) {
    using namespace std::chrono;
    // The 123 milliseconds are there to be lost: the stored text ends at whole seconds, so
    // 14:07:09.123 reads back as 14:07:09.
    auto when = engine::NumberText::TimePoint(sys_days(2026y / March / 5) + hours(14) + minutes(7) + seconds(9) +
                                              milliseconds(123));
    PreferenceStoreHelper::SetDateTime("x_rate_date", when);
    // The month comes first: 5 March is written as 03/05. Changing this layout would make dates in
    // existing stores unreadable.
    EXPECT_EQ(engine::Prefs().GetString("x_rate_date"), "03/05/2026 14:07:09");
    Restart();
    EXPECT_EQ(PreferenceStoreHelper::GetDateTime("x_rate_date", {}), floor<seconds>(when));
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 0);
}

TEST_F(ProgressManagerTest, DamagedStoredDatesReadTheDefaultWithALoggedError) {
    using namespace std::chrono;
    const auto fallback = engine::NumberText::TimePoint(sys_days(2020y / January / 1));
    // In order: plain words, empty text, seconds missing, text after a complete date, fields out
    // of range, and year-first order. The reader has to match the whole text, not just its
    // beginning.
    const char* damaged[] = {"not a date", "", "03/05/2026 14:07", "03/05/2026 14:07:09 extra", "13/45/2026 99:99:99",
                             "2026-03-05 14:07:09"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // Clearing the log for each text makes the count of 1 below belong to that text alone.
        logs.Clear();
        ProgressManager::SetString("x_rate_date", text);
        EXPECT_EQ(PreferenceStoreHelper::GetDateTime("x_rate_date", fallback), fallback);
        EXPECT_EQ(logs.Count("stored date 'x_rate_date' does not read"), 1) << logs.Dump();
    }
    // A value of another kind under the key is no date either.
    logs.Clear();
    ProgressManager::SetInt("x_rate_date", 3);
    EXPECT_EQ(PreferenceStoreHelper::GetDateTime("x_rate_date", fallback), fallback);
    EXPECT_EQ(logs.Count("does not read"), 1);
    // An absent key is no damage: the default, quietly.
    logs.Clear();
    EXPECT_EQ(PreferenceStoreHelper::GetDateTime("absent", fallback), fallback);
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 0);
}

class ProgressManagerControllerTest : public ProgressManagerTest {
protected:
    // The step matters: it lets the component start before a test raises the ready event.
    ProgressManagerController* MakeController() {
        auto* c = Spawn("SdkServices")->AddComponent<ProgressManagerController>();
        Step();  // started, not yet initialised
        return c;
    }
    void InitSdk() {
        // The flag goes up before the event, so a handler that checks the flag during the event
        // already finds it true.
        BriselSdkManager::SetIsInitialized(true);
        BriselSdkManager::InitializedEvent().Invoke();
    }
};

TEST_F(ProgressManagerControllerTest, SavesOnTheFrameTheIntervalIsReached) {
    engine::Time::SetMaximumDeltaTime(10.0f);  // let long frames through unclamped
    MakeController();
    frameDelta = 0.5f;
    ProgressManager::SetInt("x_before_init", 1);
    // Ten frames of 0.5 s make 5 s, longer than the 3 s interval, so the missing save is due to
    // the SDK state and not to too little time.
    Step(10);
    EXPECT_FALSE(OnDisk("x_before_init")) << "no periodic save before the SDK is initialised";

    InitSdk();
    // Five frames give 2.5 s. Had the 5 s before initialisation been counted, a save would already
    // have happened here.
    Step(5);
    EXPECT_FALSE(OnDisk("x_before_init"));
    Step();
    EXPECT_TRUE(OnDisk("x_before_init")) << "the sixth frame of 0.5 s reaches 3 s";

    // A long frame saves at once and the count starts again from 0.
    frameDelta = 4.0f;
    ProgressManager::SetInt("x_long", 1);
    Step();
    EXPECT_TRUE(OnDisk("x_long"));
    // The limit is global to the engine and has to be put back for later tests. The checks above
    // use EXPECT, which carries on after a failure, so this line is still reached.
    engine::Time::SetMaximumDeltaTime(engine::Time::DefaultMaximumDelta);
}

TEST_F(ProgressManagerControllerTest, TimeScaleZeroHoldsThePeriodicSaveButPauseSaves) {
    MakeController();
    InitSdk();
    ProgressManager::SetInt("x_paused", 1);
    engine::Time::SetTimeScale(0.0f);
    // With a time scale of 0 the scaled frame time is 0, so no number of frames brings the
    // interval closer.
    Step(600);
    EXPECT_FALSE(OnDisk("x_paused"));
    engine::SetApplicationPaused(true);
    // No frame is stepped between the pause and this check, so the save has to happen inside the
    // pause call itself.
    EXPECT_TRUE(OnDisk("x_paused"));
    engine::SetApplicationPaused(false);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ProgressManagerControllerTest, PauseBeforeInitDoesNotSave) {
    MakeController();
    ProgressManager::SetInt("x_early", 1);
    // Pausing follows the same rule as the periodic save: before the SDK is initialised it writes
    // nothing.
    engine::SetApplicationPaused(true);
    EXPECT_FALSE(OnDisk("x_early"));
    engine::SetApplicationPaused(false);
}

}  // namespace
