/*
 * Checks when telemetry is sent and what becomes of events when sending fails, using scripted
 * replies in place of a network. MetricsController reports scenes and starts the flush loop; each
 * flush takes the queued events, settles the country, posts one batch and puts the events back
 * unless the answer is a 2xx. The queue, the loop and the stored country belong to no test object,
 * so the fixture builds on a common base that prepares each test. Many tests set the time scale to
 * zero, because pausing must stop the loop's timer but not a flush already under way. Replies are
 * scripted before the flush that should receive them.
 */
#include "Sdk/Location/LocationManager.h"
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
#include "Engine/Platform/WallClock.h"
#include "Engine/Storage/Json.h"
#include "Engine/Storage/NumberText.h"
#include "Engine/Storage/Preferences.h"
#include "tests/Sdk/SdkTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Brisel::Sdk::BriselSdkManager;
using Brisel::Sdk::MetricsController;
using Brisel::Sdk::MetricsManager;
using Brisel::Sdk::MetricsSettingsService;
using engine::FakeHttpTransport;
using engine::HttpMethod;

constexpr const char* Endpoint = "https://metrics.test/metrics/add";
constexpr const char* GeoUrl = "https://geo.test/json/";
constexpr const char* GermanAnswer = R"({"country_name":"Germany","country_code_iso3":"DEU"})";

// The flush loop and the scene component, on the scripted transport.
class MetricsManagerTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        fake = &engine::HttpClient::Instance().UseFakeTransport();
        // Posting succeeds by default, so a test scripts another reply only when it wants a
        // failure or a delay.
        fake->Script(HttpMethod::Post, Endpoint, FakeHttpTransport::Reply::Status(200));
        sdktest::UseSettings([](auto& s) { s.MetricsUrl = "https://metrics.test/metrics/"; });
    }
    void TearDown() override {
        // The time scale is global. A test that ends at zero, or leaves early through a failed
        // ASSERT, would otherwise freeze the next one.
        engine::Time::SetTimeScale(1.0f);
        SdkTest::TearDown();
    }
    size_t Posts() const { return Sent(HttpMethod::Post).size(); }
    // Separates the posts from the geolocation requests, which go through the same fake and are
    // recorded in the same list.
    std::vector<FakeHttpTransport::Recorded> Sent(HttpMethod method) const {
        std::vector<FakeHttpTransport::Recorded> out;
        for (const auto& r : fake->Requests())
            if (r.method == method) out.push_back(r);
        return out;
    }
    static std::vector<std::string> Types(const std::string& body) {
        engine::JsonValue batch;
        std::vector<std::string> out;
        // An unreadable body gives an empty list, so the comparison in the test fails instead of
        // this helper reading members that are not there.
        if (!engine::Json::Parse(body, batch)) return out;
        for (const auto& e : batch["Metrics"]) out.push_back(e["Type"].get<std::string>());
        return out;
    }
    static std::string Country(const std::string& body) {
        engine::JsonValue batch;
        // An empty string here means an unreadable body, which differs from the "Unknown" sent for
        // an unresolved country.
        if (!engine::Json::Parse(body, batch)) return {};
        return engine::Json::GetString(batch, "Country");
    }
    // The metrics address is repeated because UseSettings does not build on the earlier call;
    // leaving it out would turn posting off.
    void UseGeolocation() {
        sdktest::UseSettings([](auto& s) {
            s.MetricsUrl = "https://metrics.test/metrics/";
            s.GeolocationUrl = GeoUrl;
        });
    }
    MetricsController* StartController(const std::string& scene = "Street") {
        // Marks the SDK as initialized before the component runs, since the controller does not
        // start the loop without it. The scene name is set before the step as well, because the
        // start-up events carry it.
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
    // Half a second short of the interval. The paused minute adds nothing, and one more second
    // brings the scaled time to 15.5, past the 15 s mark.
    StepSeconds(14.5);
    EXPECT_EQ(Posts(), 0u);

    engine::Time::SetTimeScale(0.0f);
    StepSeconds(60.0);
    EXPECT_EQ(Posts(), 0u) << "paused game time must not advance the 15 s wait";

    engine::Time::SetTimeScale(1.0f);
    StepSeconds(1.0);
    ASSERT_EQ(Posts(), 1u);
    EXPECT_EQ(fake->Requests()[0].url, Endpoint);
    // Start-up queued its events before the first pass, so this batch carries both the game start
    // and the scene.
    EXPECT_NE(fake->Requests()[0].body.find("\"GameStart\""), std::string::npos);
    EXPECT_NE(fake->Requests()[0].body.find("\"SceneLoad\",\"SubType\":\"Street\""), std::string::npos);

    // Nothing queued: the next pass sends nothing.
    StepSeconds(16.0);
    EXPECT_EQ(Posts(), 1u);
}

TEST_F(MetricsManagerTest, PauseFlushesAtOnceAndResumeDoesNot) {
    StartController();
    engine::SetApplicationPaused(true);
    // Checked without a step in between: the request must leave inside the pause call, because a
    // suspended app may get no further frame.
    ASSERT_EQ(Posts(), 1u);
    EXPECT_NE(fake->Requests()[0].body.find("\"GamePause\""), std::string::npos);
    engine::SetApplicationPaused(false);
    // Gives a wrongly started flush time to show up; 40 frames are well below the loop's own 15 s.
    Step(40);
    EXPECT_EQ(Posts(), 1u);
    EXPECT_EQ(MetricsManager::QueuedCount(), 0u);
}

TEST_F(MetricsManagerTest, QuitAtTimeScaleZeroStillDeliversTheLastBatch) {
    StartController();
    engine::Time::SetTimeScale(0.0f);
    engine::Runtime::Get().Quit();
    // All four conditions matter: the batch was sent, its answer has come, nothing was put back,
    // and the loop has ended. A post count alone would accept a quit that never saw the reply.
    RunUntil([&] { return Posts() == 1 && fake->InFlight() == 0 && MetricsManager::QueuedCount() == 0 &&
                          !MetricsManager::IsRunning(); },
             120, "the final flush");
    EXPECT_NE(fake->Requests()[0].body.find("\"GameEnd\""), std::string::npos);
    // Its polls count real time: the request's end is seen while game time stands still.
    fake->Script(HttpMethod::Post, Endpoint, FakeHttpTransport::Reply::Status(503));
    MetricsManager::AddEvent("AfterQuit");
    // The loop has already ended here, yet Stop still attempts a final flush, and its failure must
    // not lose the event.
    auto stop = MetricsManager::Stop();
    Finish(stop, 120);
    EXPECT_EQ(MetricsManager::QueuedCount(), 1u) << "a failed final batch stays queued";
}

// The pause flush runs while the game stands at time scale 0: it must still see its request end.
TEST_F(MetricsManagerTest, FlushAtTimeScaleZeroFinishesAndPutsAFailedBatchBack) {
    engine::Time::SetTimeScale(0.0f);
    MetricsManager::AddEvent("Kept");
    fake->Script(HttpMethod::Post, Endpoint, FakeHttpTransport::Reply::Status(503));
    auto failed = MetricsManager::FlushAsync();
    Step(3);
    // Checks completion after three steps instead of waiting for it, since a flush that polls in
    // game time would never finish here.
    ASSERT_TRUE(failed.IsDone());
    failed.Result();
    EXPECT_EQ(MetricsManager::QueuedCount(), 1u);

    fake->Script(HttpMethod::Post, Endpoint, FakeHttpTransport::Reply::Status(200));
    auto delivered = MetricsManager::FlushAsync();
    Step(3);
    ASSERT_TRUE(delivered.IsDone());
    EXPECT_EQ(MetricsManager::QueuedCount(), 0u);
    // The second post carries the same event, so it was delivered from the queue it had been
    // returned to.
    EXPECT_EQ(Types(Sent(HttpMethod::Post).back().body), std::vector<std::string>{"Kept"});
}

struct AnswerCase {
    const char* name;
    FakeHttpTransport::Reply reply;
    bool delivered;
};

class MetricsAnswerTest : public MetricsManagerTest, public ::testing::WithParamInterface<AnswerCase> {};

// Only a 2xx is delivered, whatever its body; a redirect left unfollowed is not.
TEST_P(MetricsAnswerTest, BatchIsDeliveredOnlyOnATwoHundred) {
    const AnswerCase& c = GetParam();
    fake->Script(HttpMethod::Post, Endpoint, c.reply);
    MetricsManager::AddEvent("One");
    auto flush = MetricsManager::FlushAsync();
    Finish(flush);
    // One event goes in, so the count is 0 after a delivery and 1 after a failure.
    EXPECT_EQ(MetricsManager::QueuedCount(), c.delivered ? 0u : 1u);
    // Works in both directions: a failure must be logged, and a success must not leave an error
    // line.
    EXPECT_EQ(logs.Contains("[metrics]"), !c.delivered) << logs.Dump();
}

// 204 has no body and still counts as delivered, as does a 200 with a body of 1 MiB (1 << 20
// bytes). The fake hands redirects back as they are, so 302, 303 and 304 are final answers here
// and keep the batch.
INSTANTIATE_TEST_SUITE_P(
    Answers, MetricsAnswerTest,
    ::testing::Values(AnswerCase{"Ok", FakeHttpTransport::Reply::Status(200, "ok"), true},
                      AnswerCase{"NoContent", FakeHttpTransport::Reply::Status(204), true},
                      AnswerCase{"OkWithHugeBody", FakeHttpTransport::Reply::Status(200, std::string(1 << 20, 'x')), true},
                      AnswerCase{"Found", FakeHttpTransport::Reply::Status(302), false},
                      AnswerCase{"SeeOther", FakeHttpTransport::Reply::Status(303), false},
                      AnswerCase{"NotModified", FakeHttpTransport::Reply::Status(304), false},
                      AnswerCase{"ServerError", FakeHttpTransport::Reply::Status(500), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MetricsManagerTest, StopCancelsAFlushInFlightAndSendsItsEventsOnceInOrder) {
    StartController();
    // The request never ends by itself, so only a cancellation can release the events it carries.
    fake->Script(HttpMethod::Post, Endpoint, FakeHttpTransport::Reply::Never());
    engine::Time::SetTimeScale(0.0f);
    engine::SetApplicationPaused(true);  // the pause flush takes everything queued so far
    ASSERT_EQ(Posts(), 1u);
    EXPECT_EQ(MetricsManager::QueuedCount(), 0u);
    engine::SetApplicationPaused(false);
    // Queued while the first batch is out. It must follow the returned events, not precede them.
    MetricsManager::AddEvent("Later");

    // Scripted before Stop, so the final flush gets a success while the pending request keeps its
    // endless reply.
    fake->Script(HttpMethod::Post, Endpoint, FakeHttpTransport::Reply::Status(200));
    auto stop = MetricsManager::Stop();
    Finish(stop, 30);
    ASSERT_EQ(Posts(), 2u);
    // The expected order comes from the first body itself, so the test does not depend on which
    // start-up events the controller adds.
    std::vector<std::string> expected = Types(Sent(HttpMethod::Post)[0].body);
    ASSERT_EQ(std::count(expected.begin(), expected.end(), "GamePause"), 1);
    expected.push_back("Later");
    EXPECT_EQ(Types(Sent(HttpMethod::Post)[1].body), expected) << "each event once, in queue order";
    EXPECT_EQ(MetricsManager::QueuedCount(), 0u);
    // An abandoned request could still reach the server and deliver the same events a second time.
    EXPECT_EQ(fake->InFlight(), 0u) << "the canceled request is aborted";
}

TEST_F(MetricsManagerTest, CountryWaitIsBoundedAndUnknownIsNotKept) {
    UseGeolocation();
    // Answers after 400 frames (6.7 s), later than a flush waits for it.
    fake->Script(HttpMethod::Get, GeoUrl, FakeHttpTransport::Reply::Status(200, GermanAnswer).After(400));
    engine::Time::SetTimeScale(0.0f);  // the bound is real time
    MetricsManager::AddEvent("First");
    auto first = MetricsManager::FlushAsync();
    MetricsManager::AddEvent("Second");
    auto second = MetricsManager::FlushAsync();  // shares the lookup in flight
    // At 60 frames per second, 330 frames are 5.5 s. Both flushes must give up on the country
    // within that time, before the answer at frame 400.
    RunUntil([&] { return first.IsDone() && second.IsDone(); }, 330, "both flushes");
    auto posts = Sent(HttpMethod::Post);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(Country(posts[0].body), "Unknown");
    EXPECT_EQ(Country(posts[1].body), "Unknown");
    EXPECT_EQ(Sent(HttpMethod::Get).size(), 1u) << "one lookup in flight is shared";

    // Giving up ends the flush's wait, not the lookup. With up to 200 more frames the run reaches
    // 530, well past frame 400, so the late answer still gets stored.
    RunUntil([] { return engine::Prefs().HasKey(Brisel::Sdk::LocationManager::StoreKey); }, 200, "the lookup");
    MetricsManager::AddEvent("Third");
    auto third = MetricsManager::FlushAsync();
    Finish(third);
    // Shows that "Unknown" was never remembered: this batch takes the country from the store, and
    // the count of GET requests stays at one.
    EXPECT_EQ(Country(Sent(HttpMethod::Post).back().body), "Germany");
    EXPECT_EQ(Sent(HttpMethod::Get).size(), 1u);
}

struct QuitCase {
    const char* name;
    FakeHttpTransport::Reply geolocation;
    // The country the final batch must carry: the answer if it comes in time, "Unknown" if the
    // service hangs.
    const char* country;
};

class MetricsQuitTest : public MetricsManagerTest, public ::testing::WithParamInterface<QuitCase> {};

// The first flush of the process happens at quit, paused, before the country is known: the final
// batch must go out within the app's short real-time drain.
TEST_P(MetricsQuitTest, FirstFlushAtQuitGoesOutWithinTheDrain) {
    const QuitCase& c = GetParam();
    UseGeolocation();
    fake->Script(HttpMethod::Get, GeoUrl, c.geolocation);
    StartController();
    engine::Time::SetTimeScale(0.0f);
    // Two real seconds for everything, including the wait for the country. With a lookup that
    // never answers, the flush must give up early enough to leave time for the post itself.
    engine::QuitAndDrain(2.0);
    auto posts = Sent(HttpMethod::Post);
    ASSERT_EQ(posts.size(), 1u);
    // The end event has to be in the batch and be its last entry, so it is queued before the final
    // flush takes the events.
    EXPECT_EQ(Types(posts[0].body).back(), "GameEnd");
    EXPECT_EQ(Country(posts[0].body), c.country);
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, MetricsQuitTest,
    ::testing::Values(QuitCase{"Answers", FakeHttpTransport::Reply::Status(200, GermanAnswer), "Germany"},
                      QuitCase{"Hangs", FakeHttpTransport::Reply::Never(), "Unknown"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MetricsManagerTest, SecondControllerFindsTheLoopRunningAndOnlyReportsItsScene) {
    StartController("Street");
    // The first controller is still alive, so the second meets a running loop and must not start
    // another or report a second game start.
    StartController("Ship");
    EXPECT_TRUE(logs.Contains("MetricsService already initialized"));
    int loads = 0, starts = 0;
    for (const auto& e : MetricsManager::QueuedEvents()) {
        // The comparison yields 0 or 1, which is added to the count.
        loads += e.Type == "SceneLoad";
        starts += e.Type == "GameStart";
    }
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(starts, 1);
}

// The SDK is never marked as initialized here, so the loop does not run. The scene's end must be
// reported all the same and wait in the queue.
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
    // Five events too many, numbered from zero: 0 to 4 are dropped, so the oldest one left carries
    // the number 5.
    for (size_t i = 0; i < MetricsManager::MaxQueuedEvents + extra; ++i)
        MetricsManager::AddEvent("E", std::to_string(i));
    EXPECT_EQ(MetricsManager::QueuedCount(), MetricsManager::MaxQueuedEvents);
    EXPECT_EQ(MetricsManager::QueuedEvents().front().SubType, std::to_string(extra));

    auto flush = MetricsManager::FlushAsync();
    Finish(flush);
    EXPECT_EQ(Posts(), 0u);
    // The loss is reported in one line with a total, not once for each dropped event.
    EXPECT_EQ(logs.Count("dropped 5 oldest events"), 1);
    // With no endpoint the flush must leave the queue untouched; taking the events and failing
    // afterwards could lose them.
    EXPECT_EQ(MetricsManager::QueuedCount(), MetricsManager::MaxQueuedEvents);
}

TEST_F(MetricsManagerTest, FailedBatchesRequeueWithinTheBound) {
    fake->Script(HttpMethod::Post, Endpoint, FakeHttpTransport::Reply::Failure("offline"));
    // Fills the queue to its bound, so a single extra event makes the merge overflow.
    for (size_t i = 0; i < MetricsManager::MaxQueuedEvents; ++i) MetricsManager::AddEvent("Old", std::to_string(i));
    auto flush = MetricsManager::FlushAsync();
    MetricsManager::AddEvent("New");  // queued while the request is in flight
    Finish(flush);
    EXPECT_TRUE(logs.Contains("[metrics] offline"));
    auto events = MetricsManager::QueuedEvents();
    ASSERT_EQ(events.size(), MetricsManager::MaxQueuedEvents);
    // The returned batch and the new event together exceed the bound by one. The oldest, number 0,
    // is dropped, which leaves 1 at the front and the new event at the back.
    EXPECT_EQ(events.front().SubType, "1");
    EXPECT_EQ(events.back().Type, "New");
}

TEST_F(MetricsManagerTest, BatchesOfTwoFailedFlushesComeBackInQueueOrder) {
    fake->Script(HttpMethod::Post, Endpoint, FakeHttpTransport::Reply::Status(503));
    MetricsManager::AddEvent("A");
    auto first = MetricsManager::FlushAsync();
    fake->Script(HttpMethod::Post, Endpoint, FakeHttpTransport::Reply::Status(503).After(3));
    MetricsManager::AddEvent("B");
    auto second = MetricsManager::FlushAsync();  // fails after the first has come back
    MetricsManager::AddEvent("C");
    RunUntil([&] { return first.IsDone() && second.IsDone(); }, 20, "both flushes");
    std::vector<std::string> order;
    for (const auto& e : MetricsManager::QueuedEvents()) order.push_back(e.Type);
    // Putting each failed batch at the front would not be enough. The first return gives A, C and
    // the second would then give B, A, C, so a batch must go back to its original place in the
    // queue.
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(MetricsManagerTest, EventAndBatchTimesComeFromTheWallClock) {
    ASSERT_TRUE(engine::WallClock::Start("2026-03-05T14:07:09Z"));
    MetricsManager::AddEvent("PickupScrap", "scrap_7");
    // Moves the injected clock from 14:07:09 to 14:07:24.25, which the second event shows as
    // .2500000 with seven digits.
    engine::WallClock::Advance(15.25);
    MetricsManager::AddEvent(
        "ShowAd", MetricsManager::Parameters{{"a", "1"}});  // the dictionary form stamps the same way
    auto events = MetricsManager::QueuedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].DateTime, "2026-03-05T14:07:09.0000000+00:00");
    EXPECT_EQ(events[1].DateTime, "2026-03-05T14:07:24.2500000+00:00");

    auto flush = MetricsManager::FlushAsync();
    Finish(flush);
    ASSERT_EQ(Posts(), 1u);
    engine::JsonValue batch;
    ASSERT_TRUE(engine::Json::Parse(Sent(HttpMethod::Post)[0].body, batch));
    // Stamped when the batch was built: on the injected clock, after the last event, not later than now.
    auto sent = engine::NumberText::ParseIsoUtc(engine::Json::GetString(batch, "DateTime"));
    auto lastEvent = engine::NumberText::ParseIsoUtc("2026-03-05T14:07:24.25Z");
    // Both parses must have succeeded before their results are dereferenced below.
    ASSERT_TRUE(sent && lastEvent);
    EXPECT_GE(*sent, *lastEvent);
    EXPECT_LE(*sent, engine::WallClock::UtcNow());
}

TEST_F(MetricsManagerTest, UserIdIsMadeOnceAndKeptAcrossLaunches) {
    std::string first = MetricsSettingsService::GetUserId();
    // Reopening the same file replaces the values held in memory. An id that had not yet been
    // written would be gone, and the next call would make a different one.
    ASSERT_TRUE(engine::Prefs().Open(engine::Prefs().FilePath()));  // saved at once: survives a restart
    EXPECT_EQ(MetricsSettingsService::GetUserId(), first);
}

TEST_F(MetricsManagerTest, MediatorUsesTheSdkNameWhenGiven) {
    // The second name wins over the first when given. With one argument, as in the next call, the
    // first becomes the event's type.
    Brisel::Sdk::MetricsMediator::LogEvent("level_up", "LevelUp", "3");
    Brisel::Sdk::MetricsMediator::LogEvent("tutorial");
    auto events = MetricsManager::QueuedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Type, "LevelUp");
    EXPECT_EQ(events[0].SubType, "3");
    EXPECT_EQ(events[1].Type, "tutorial");
}

}  // namespace
