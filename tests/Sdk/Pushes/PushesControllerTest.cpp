/*
 * Checks how push definitions become scheduled local notifications, using a simulated phone,
 * notification service and wall clock. A test hands its definitions to the manager and starts a
 * scene; the new controller then cancels what was pending and schedules the list again, so a
 * change to the switch or to a condition shows at the next scene start. Moving the clock forward
 * makes the simulation deliver what is due. Definitions must be set before the scene starts,
 * because the controller reads them as it starts.
 */
#include "Sdk/Pushes/PushesController.h"
#include "Sdk/Pushes/PushesManager.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/LocalNotifications.h"
#include "Engine/Platform/SimulatedApplication.h"
#include "Engine/Platform/SimulatedLocalNotifications.h"
#include "Engine/Platform/WallClock.h"
#include "Engine/Storage/NumberText.h"
#include "Engine/Storage/Preferences.h"
#include "tests/Sdk/SdkTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Brisel::Sdk::BriselSdkManager;
using Brisel::Sdk::Push;
using Brisel::Sdk::PushesController;
using Brisel::Sdk::PushesManager;
using engine::WallClock;
using namespace std::chrono_literals;

// Builds a push that first fires 24 hours after scheduling and then repeats every 24 hours. The
// default list has a single text, so the body doesn't depend on how a text is picked.
Push Daily(std::string title, std::vector<std::string> texts = {"Come back to the wreck"}) {
    Push push;
    push.Title = std::move(title);
    push.Texts = std::move(texts);
    push.FireDelay = std::chrono::duration_cast<Push::TimeSpan>(24h);
    push.RepeatDelay = std::chrono::duration_cast<Push::TimeSpan>(24h);
    push.AndroidSmallIcon = "icon_small";
    push.AndroidBigIcon = "icon_large";
    return push;
}

// The controller on a phone, with the clock at 10:00 local time.
class PushesControllerTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // 09:00 UTC plus an offset of 60 minutes gives 10:00 local, the base for the expected
        // times in the tests.
        ASSERT_TRUE(WallClock::Start("2026-01-05T09:00:00Z", 60min));  // 10:00 local
        UsePlatform("Android");
    }
    // Can be called again inside a test to replace the Android platform chosen in SetUp. The cast
    // is to a reference, so a notification service of another type throws std::bad_cast instead of
    // leaving a null pointer.
    void UsePlatform(const std::string& name) {
        engine::SimulatedApplication::Info info;
        info.platformName = name;
        engine::Application::Install(std::make_unique<engine::SimulatedApplication>(info));
        sim = &dynamic_cast<engine::SimulatedLocalNotifications&>(engine::LocalNotifications::Instance());
    }
    // A scene start: a new controller started by the SDK.
    void StartScene() {
        // The previous scene goes first, so two controllers never schedule side by side. On the
        // first call there is none.
        if (scene) engine::Runtime::Get().Destroy(scene);
        // The flag is set before the controller exists and no event is raised here, so the
        // controller has to notice by itself that the SDK is ready.
        BriselSdkManager::SetIsInitialized(true);
        scene = Spawn("SdkServices");
        scene->AddComponent<PushesController>();
        Step();
    }
    std::vector<std::string> PendingTitles() {
        std::vector<std::string> out;
        for (const auto& p : sim->Pending()) out.push_back(p.notification.title);
        return out;
    }
    static std::string Local(WallClock::TimePoint t) { return engine::NumberText::FormatSortable(t); }

    // Neither pointer is owned: one refers to the installed notification service, the other to an
    // object that the runtime destroys.
    engine::SimulatedLocalNotifications* sim = nullptr;
    engine::GameObject* scene = nullptr;
};

TEST_F(PushesControllerTest, DailyPushFiresNextDayAtTenThenDailyAndMovesWithANoonSceneStart) {
    PushesManager::SetPushes(std::make_shared<std::vector<Push>>(std::vector<Push>{Daily("Daily")}));
    StartScene();
    ASSERT_EQ(sim->Pending().size(), 1u);
    EXPECT_EQ(Local(sim->Pending()[0].nextFire), "2026-01-06 10:00:00");

    // The clock goes from 5 January 10:00 to 6 January 10:00, exactly the first fire time, so a
    // notification due at the reached instant counts as delivered.
    WallClock::Advance(24.0 * 3600);
    ASSERT_EQ(sim->Deliveries().size(), 1u);
    EXPECT_EQ(Local(sim->Deliveries()[0].time), "2026-01-06 10:00:00");
    // Two more days add the deliveries of 7 and 8 January, which makes three, the last at index 2.
    WallClock::Advance(2.0 * 86400);
    ASSERT_EQ(sim->Deliveries().size(), 3u);
    EXPECT_EQ(Local(sim->Deliveries()[2].time), "2026-01-08 10:00:00");

    // A new scene at 12:00 replaces the schedule: the series now runs at 12:00.
    WallClock::Advance(2.0 * 3600);
    StartScene();
    // One pending entry proves that the 10:00 series was cancelled; otherwise both series would be
    // listed.
    ASSERT_EQ(sim->Pending().size(), 1u);
    EXPECT_EQ(Local(sim->Pending()[0].nextFire), "2026-01-09 12:00:00");
    WallClock::Advance(24.0 * 3600);
    EXPECT_EQ(Local(sim->Deliveries().back().time), "2026-01-09 12:00:00");

    // The channel is registered once per process, then reused.
    ASSERT_EQ(sim->Channels().size(), 1u);
    EXPECT_EQ(sim->Channels()[0].id, "default_channel");
    EXPECT_EQ(sim->Channels()[0].name, "Default Channel");
    EXPECT_EQ(sim->Channels()[0].description, "Generic notifications");
    EXPECT_EQ(sim->Channels()[0].importance, 3);
    // Two scenes were started, yet the log shows one registration.
    EXPECT_EQ(logs.Count("RegisterChannel("), 1);
}

TEST_F(PushesControllerTest, ScheduledNotificationCarriesTheDefinitionAndTheFixedSettings) {
    PushesManager::SetPushes(std::make_shared<std::vector<Push>>(std::vector<Push>{Daily("Hello", {"Only body"})}));
    StartScene();
    // The list is kept in a local because the reference taken below points into it.
    const auto pending = sim->Pending();
    ASSERT_EQ(pending.size(), 1u);
    const auto& n = pending[0].notification;
    EXPECT_EQ(n.title, "Hello");
    EXPECT_EQ(n.text, "Only body");
    EXPECT_EQ(n.repeatInterval, std::chrono::duration_cast<WallClock::Ticks>(24h));
    EXPECT_EQ(n.group, "default");
    EXPECT_EQ(n.badge, 1);
    EXPECT_TRUE(n.autoCancel);
    EXPECT_EQ(n.smallIcon, "icon_small");
    EXPECT_EQ(n.largeIcon, "icon_large");
    EXPECT_EQ(n.channel, "default_channel");
    // Colour parts are stored as fractions of 1, so multiplying by 255 gives back the byte values
    // 221, 157 and 76.
    EXPECT_FLOAT_EQ(n.colour.r * 255, 221);
    EXPECT_FLOAT_EQ(n.colour.g * 255, 157);
    EXPECT_FLOAT_EQ(n.colour.b * 255, 76);
    EXPECT_FLOAT_EQ(n.colour.a, 1);
}

TEST_F(PushesControllerTest, SwitchedOffTheNextStartCancelsEverythingAndSchedulesNothing) {
    EXPECT_TRUE(PushesManager::IsPushesEnable());
    PushesManager::SetPushes(std::make_shared<std::vector<Push>>(std::vector<Push>{Daily("Daily")}));
    StartScene();
    ASSERT_EQ(sim->Pending().size(), 1u);

    PushesManager::SetPushesEnabled(false);
    EXPECT_EQ(sim->Pending().size(), 1u);  // takes effect at the next start
    StartScene();
    EXPECT_TRUE(sim->Pending().empty());
    ASSERT_TRUE(engine::Prefs().Open(engine::Prefs().FilePath()));  // saved at once
    // The default of 1 differs from the expected 0, so a key that was never saved would fail here
    // instead of passing by accident.
    EXPECT_EQ(engine::Prefs().GetInt(PushesManager::EnabledKey, 1), 0);
}

TEST_F(PushesControllerTest, AStoredSwitchOtherThanOneReadsAsOff) {
    // Only a stored 1 means on. Any nonzero value would pass a plain truth test, and 2 shows that
    // the code doesn't use one.
    engine::Prefs().SetInt(PushesManager::EnabledKey, 2);
    EXPECT_FALSE(PushesManager::IsPushesEnable());
}

TEST_F(PushesControllerTest, FalseConditionIsSkippedAndNoLongerPending) {
    bool wanted = true;
    // The condition captures the local flag by reference, so flipping it later changes the answer
    // without touching the list. The controller asks again at each scene start.
    auto list = std::make_shared<std::vector<Push>>(std::vector<Push>{Daily("Always"), Daily("Sometimes")});
    (*list)[1].Condition = [&wanted] { return wanted; };
    PushesManager::SetPushes(list);
    StartScene();
    EXPECT_EQ(PendingTitles(), (std::vector<std::string>{"Always", "Sometimes"}));
    // The push was pending from the first start, so its absence afterwards shows that a skipped
    // push also loses its earlier schedule.
    wanted = false;
    StartScene();
    EXPECT_EQ(PendingTitles(), std::vector<std::string>{"Always"});
}

TEST_F(PushesControllerTest, PushWithoutTextsIsSkippedWithALogAndTheOthersAreScheduled) {
    auto list = std::make_shared<std::vector<Push>>(std::vector<Push>{Daily("First"), Daily("Mute"), Daily("Last")});
    (*list)[1].Texts.reset();
    PushesManager::SetPushes(list);
    StartScene();
    EXPECT_EQ(PendingTitles(), (std::vector<std::string>{"First", "Last"}));
    // The message counts from 1, so the push at index 1 is reported as notification 2. The bad
    // entry doesn't stop the loop: "Last" is still scheduled.
    EXPECT_EQ(logs.Errors(), std::vector<std::string>{
                                 "[PushesController] notification 2 \"Mute\" has no list of texts; it is not scheduled"});
}

TEST_F(PushesControllerTest, EmptyTextListSchedulesWithoutABody) {
    // An empty list is not the same as no list: it is accepted without an error and gives a
    // notification with an empty body.
    PushesManager::SetPushes(std::make_shared<std::vector<Push>>(std::vector<Push>{Daily("Quiet", {})}));
    StartScene();
    ASSERT_EQ(sim->Pending().size(), 1u);
    EXPECT_EQ(sim->Pending()[0].notification.text, "");
}

TEST_F(PushesControllerTest, FirstNonEmptyListStaysAndIsTheCallersOwnList) {
    PushesManager::SetPushes(std::make_shared<std::vector<Push>>());  // empty: changes nothing
    EXPECT_TRUE(PushesManager::AllPushes().empty());
    auto first = std::make_shared<std::vector<Push>>(std::vector<Push>{Daily("First")});
    PushesManager::SetPushes(first);
    // A non-empty list is already in place, so this second one is ignored.
    PushesManager::SetPushes(std::make_shared<std::vector<Push>>(std::vector<Push>{Daily("Second")}));
    ASSERT_EQ(PushesManager::AllPushes().size(), 1u);
    EXPECT_EQ(PushesManager::AllPushes()[0].Title, "First");
    // The manager shares the caller's vector rather than copying it, so an entry added afterwards
    // is visible through AllPushes.
    first->push_back(Daily("Added later"));
    EXPECT_EQ(PushesManager::AllPushes().size(), 2u);
}

TEST_F(PushesControllerTest, WithoutDefinitionsAStartOnlyCancelsWhatIsPending) {
    // The channel is registered straight on the simulation, bypassing the controller, to stand for
    // what an earlier run left behind.
    sim->RegisterChannel({"default_channel", "Default Channel", "Generic notifications", 3});
    engine::LocalNotifications::Notification old;
    old.title = "From an older build";
    old.fireTime = WallClock::LocalNow() + 1h;
    old.channel = "default_channel";
    // Schedule returns 0 when it refuses. Without this check the empty pending list below could
    // simply mean that nothing was ever scheduled.
    ASSERT_NE(sim->Schedule(old), 0);
    StartScene();
    EXPECT_TRUE(sim->Pending().empty());
    EXPECT_EQ(sim->CancelAllCalls(), 1);
}

TEST_F(PushesControllerTest, OffThePhoneNothingIsRegisteredOrScheduled) {
    UsePlatform("Desktop");
    PushesManager::SetPushes(std::make_shared<std::vector<Push>>(std::vector<Push>{Daily("Daily")}));
    StartScene();
    EXPECT_TRUE(sim->Channels().empty());
    EXPECT_TRUE(sim->Pending().empty());
    // The flag reads true on the desktop although no channel reached the service, so it can't be
    // taken as proof that one exists there.
    EXPECT_TRUE(PushesController::IsChannelRegistered());
}

}  // namespace
