#include "Sdk/Metrics/MetricsController.h"
#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/Metrics/MetricsMediator.h"
#include "Sdk/Metrics/MetricsSettingsService.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Net/FakeHttpTransport.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Platform/Bootstrap.h"
#include "Engine/Storage/Preferences.h"
#include "tests/Sdk/SdkTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Brisel::Sdk::BriselSdkManager;
using Brisel::Sdk::MetricsController;
using Brisel::Sdk::MetricsManager;
using Brisel::Sdk::MetricsSettingsService;
using engine::FakeHttpTransport;
using engine::HttpMethod;

constexpr const char* Endpoint = "https://metrics.test/metrics/add";

// The flush loop and the scene component, on the scripted transport.
class MetricsManagerTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        fake = &engine::HttpClient::Instance().UseFakeTransport();
        fake->Script(HttpMethod::Post, Endpoint, FakeHttpTransport::Reply::Status(200));
        sdktest::UseSettings([](auto& s) { s.MetricsUrl = "https://metrics.test/metrics/"; });
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        SdkTest::TearDown();
    }
    size_t Posts() const { return fake->Requests().size(); }
    MetricsController* StartController(const std::string& scene = "Street") {
        BriselSdkManager::SetIsInitialized(true);
        auto* c = Spawn("Metrics")->AddComponent<MetricsController>();
        c->SceneName = scene;
        Step();
        return c;
    }

    FakeHttpTransport* fake = nullptr;
};

TEST_F(MetricsManagerTest, LoopFlushesEveryFifteenScaledSecondsAndStandsStillAtTimeScaleZero) {
    StartController();
    ASSERT_TRUE(MetricsManager::IsRunning());
    StepSeconds(14.5);
    EXPECT_EQ(Posts(), 0u);

    engine::Time::SetTimeScale(0.0f);
    StepSeconds(60.0);
    EXPECT_EQ(Posts(), 0u) << "paused game time must not advance the 15 s wait";

    engine::Time::SetTimeScale(1.0f);
    StepSeconds(1.0);
    ASSERT_EQ(Posts(), 1u);
    EXPECT_EQ(fake->Requests()[0].url, Endpoint);
    EXPECT_NE(fake->Requests()[0].body.find("\"GameStart\""), std::string::npos);
    EXPECT_NE(fake->Requests()[0].body.find("\"SceneLoad\",\"SubType\":\"Street\""), std::string::npos);

    // Nothing queued: the next pass sends nothing.
    StepSeconds(16.0);
    EXPECT_EQ(Posts(), 1u);
}

TEST_F(MetricsManagerTest, PauseFlushesAtOnceAndResumeDoesNot) {
    StartController();
    engine::SetApplicationPaused(true);
    ASSERT_EQ(Posts(), 1u);
    EXPECT_NE(fake->Requests()[0].body.find("\"GamePause\""), std::string::npos);
    engine::SetApplicationPaused(false);
    Step(40);
    EXPECT_EQ(Posts(), 1u);
    EXPECT_EQ(MetricsManager::QueuedCount(), 0u);
}

TEST_F(MetricsManagerTest, QuitAtTimeScaleZeroStillDeliversTheLastBatch) {
    StartController();
    engine::Time::SetTimeScale(0.0f);
    engine::Runtime::Get().Quit();
    RunUntil([&] { return Posts() == 1 && MetricsManager::QueuedCount() == 0 && !MetricsManager::IsRunning(); }, 120,
             "the final flush");
    EXPECT_NE(fake->Requests()[0].body.find("\"GameEnd\""), std::string::npos);
    // Its polls count real time: the request's end is seen while game time stands still.
    fake->Script(HttpMethod::Post, Endpoint, FakeHttpTransport::Reply::Status(503));
    MetricsManager::AddEvent("AfterQuit");
    auto stop = MetricsManager::Stop();
    Finish(stop, 120);
    EXPECT_EQ(MetricsManager::QueuedCount(), 1u) << "a failed final batch stays queued";
}

TEST_F(MetricsManagerTest, SecondControllerFindsTheLoopRunningAndOnlyReportsItsScene) {
    StartController("Street");
    StartController("Ship");
    EXPECT_TRUE(logs.Contains("MetricsService already initialized"));
    int loads = 0, starts = 0;
    for (const auto& e : MetricsManager::QueuedEvents()) {
        loads += e.Type == "SceneLoad";
        starts += e.Type == "GameStart";
    }
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(starts, 1);
}

TEST_F(MetricsManagerTest, DestroyReportsTheSceneEvenBeforeStartUp) {
    auto* c = Spawn("Metrics")->AddComponent<MetricsController>();
    c->SceneName = "Office";
    Step();
    engine::Destroy(&c->gameObject());
    Step();
    auto events = MetricsManager::QueuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Type, "SceneDestroy");
    EXPECT_EQ(events[0].SubType, "Office");
    EXPECT_FALSE(MetricsManager::IsRunning());
}

TEST_F(MetricsManagerTest, WithoutAnEndpointEventsStayQueuedUpToTheBoundOldestDroppedFirst) {
    sdktest::UseSettings();  // no metrics URL
    const size_t extra = 5;
    for (size_t i = 0; i < MetricsManager::MaxQueuedEvents + extra; ++i)
        MetricsManager::AddEvent("E", std::to_string(i));
    EXPECT_EQ(MetricsManager::QueuedCount(), MetricsManager::MaxQueuedEvents);
    EXPECT_EQ(MetricsManager::QueuedEvents().front().SubType, std::to_string(extra));

    auto flush = MetricsManager::FlushAsync();
    Finish(flush);
    EXPECT_EQ(Posts(), 0u);
    EXPECT_EQ(logs.Count("dropped 5 oldest events"), 1);
    EXPECT_EQ(MetricsManager::QueuedCount(), MetricsManager::MaxQueuedEvents);
}

TEST_F(MetricsManagerTest, FailedBatchesRequeueWithinTheBound) {
    fake->Script(HttpMethod::Post, Endpoint, FakeHttpTransport::Reply::Failure("offline"));
    for (size_t i = 0; i < MetricsManager::MaxQueuedEvents; ++i) MetricsManager::AddEvent("Old", std::to_string(i));
    auto flush = MetricsManager::FlushAsync();
    MetricsManager::AddEvent("New");  // queued while the request is in flight
    Finish(flush);
    EXPECT_TRUE(logs.Contains("[metrics] offline"));
    auto events = MetricsManager::QueuedEvents();
    ASSERT_EQ(events.size(), MetricsManager::MaxQueuedEvents);
    EXPECT_EQ(events.front().SubType, "1");
    EXPECT_EQ(events.back().Type, "New");
}

TEST_F(MetricsManagerTest, UserIdIsMadeOnceAndKeptAcrossLaunches) {
    std::string first = MetricsSettingsService::GetUserId();
    ASSERT_TRUE(engine::Prefs().Open(engine::Prefs().FilePath()));  // saved at once: survives a restart
    EXPECT_EQ(MetricsSettingsService::GetUserId(), first);
}

TEST_F(MetricsManagerTest, MediatorUsesTheSdkNameWhenGiven) {
    Brisel::Sdk::MetricsMediator::LogEvent("level_up", "LevelUp", "3");
    Brisel::Sdk::MetricsMediator::LogEvent("tutorial");
    auto events = MetricsManager::QueuedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Type, "LevelUp");
    EXPECT_EQ(events[0].SubType, "3");
    EXPECT_EQ(events[1].Type, "tutorial");
}

}  // namespace
