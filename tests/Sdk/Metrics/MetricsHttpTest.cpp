/*
 * Sends telemetry through the libcurl transport to an HTTP server running on loopback and checks
 * what arrives there. Events are queued with MetricsManager, Flush drives one send to its end, and
 * the server's handlers record bodies and content types for the test to parse. Those handlers run
 * on server threads, so the recorded data and the scripted statuses share a mutex. Set-up starts
 * the server before building the settings, since their addresses need its port, and tear-down
 * drops the transport before stopping the server. Tests that need another destination override the
 * endpoint.
 */
#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/Metrics/MetricsSettingsService.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Net/CurlHttpTransport.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/SimulatedApplication.h"
#include "Engine/Storage/Json.h"
#include "Engine/Storage/NumberText.h"
#include "Engine/Storage/Preferences.h"
#include "tests/Sdk/SdkTestSupport.h"

#include <gtest/gtest.h>
#include "tests/Host/LoopbackServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Brisel::Sdk::MetricsManager;
using Brisel::Sdk::MetricsSettingsService;

// 'd' a decimal digit, 'h' a lower-case hex digit, anything else itself.
bool Shaped(const std::string& text, const std::string& shape) {
    // Equal lengths are checked first, which makes indexing the shape with the text's index valid.
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (shape[i] == 'd') {
            if (c < '0' || c > '9') return false;
        } else if (shape[i] == 'h') {
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        } else if (c != shape[i]) {
            return false;
        }
    }
    return true;
}

// The usual 8-4-4-4-12 grouping, 36 characters with the hyphens.
constexpr const char* GuidShape = "hhhhhhhh-hhhh-hhhh-hhhh-hhhhhhhhhhhh";

// Telemetry against a real HTTP server on loopback, through the libcurl transport.
class MetricsHttpTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        server_.Post("/metrics/add", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            // Recorded for every request to this route, including those answered with an error,
            // unlike the bodies below.
            contentTypes_.push_back(req.get_header_value("Content-Type"));
            int status = 200;
            // Scripted statuses are used up one per request, in order. Once the queue is empty the
            // answer is 200, so a test scripts only its failures.
            if (!statuses_.empty()) {
                status = statuses_.front();
                statuses_.pop_front();
            }
            // A body counts as received only when the answer is below 400. After one scripted 500
            // and a retry, the list therefore holds just the retry.
            if (status < 400) bodies_.push_back(req.body);
            res.status = status;
            res.set_content("ok", "text/plain");
        });
        // An endpoint that moved: the batch must arrive at the new place as the same POST.
        server_.Post("/old/add", [](const httplib::Request&, httplib::Response& res) {
            // After a 303, HTTP clients commonly repeat the request as a GET without a body. The
            // batch would be lost that way, so this status is the strictest check of how the
            // transport follows redirects.
            res.status = 303;
            res.set_header("Location", "/metrics/add");
        });
        server_.Get("/metrics/add", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            // Counts redirected requests that lost their method. The 200 given here would look
            // like a delivery to the client.
            ++gets_;
            res.set_content("ok", "text/plain");
        });
        // Takes the batch and answers with more than any cap a client might set.
        server_.Post("/chatty/add", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            bodies_.push_back(req.body);
            // One byte more than 4 MiB, that is 4194305 bytes.
            res.set_content(std::string(4 * 1024 * 1024 + 1, 'x'), "text/plain");
        });
        server_.Get("/json/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"ip":"127.0.0.1","country_name":"Germany","city":"Berlin","country_code_iso3":"DEU"})",
                            "application/json");
        });
        // The routes are registered before the start, and the port is known only after it, so the
        // settings have to be filled in last.
        port_ = loopback_.Start();
        ASSERT_GT(port_, 0);
        // The client takes ownership of the transport. It replaces whatever the base set-up left
        // in place.
        engine::HttpClient::Instance().SetTransport(std::make_unique<engine::CurlHttpTransport>());
        sdktest::UseSettings([this](auto& s) {
            s.MetricsUrl = Url("/metrics/");
            s.GeolocationUrl = Url("/json/");
        });
    }
    void TearDown() override {
        engine::HttpClient::Instance().UseFakeTransport();  // the transport goes before its server
        // The override is static state that outlives the fixture. Left set, it would send the next
        // test's batches to a server that is gone.
        MetricsSettingsService::SetEndpointOverride({});
        loopback_.Stop();
        SdkTest::TearDown();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Appends to the statuses still waiting, so repeated calls add up instead of replacing each
    // other.
    void AnswerNext(std::initializer_list<int> statuses) {
        std::lock_guard lock(mutex_);
        statuses_.insert(statuses_.end(), statuses);
    }
    // Returns a copy made under the lock, so the test can inspect it while server threads may
    // still be adding bodies.
    std::vector<std::string> Bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    // Pumps until the flush ends, since a real socket needs real time and not a fixed number of
    // frames. The ASSERT leaves only this helper on failure; the calling test continues.
    void Flush() {
        auto task = MetricsManager::FlushAsync();
        PumpUntil([&] { return task.IsDone(); });
        ASSERT_TRUE(task.IsDone());
        task.Result();
    }
    static std::vector<std::string> Types(const engine::JsonValue& batch) {
        std::vector<std::string> out;
        for (const auto& e : batch["Metrics"]) out.push_back(e["Type"].get<std::string>());
        return out;
    }
    // Lists the member names in iteration order. Comparing the result with a list in
    // non-alphabetical order also requires the JSON type to keep members as they were written.
    static std::vector<std::string> Keys(const engine::JsonValue& object) {
        std::vector<std::string> out;
        for (auto it = object.begin(); it != object.end(); ++it) out.push_back(it.key());
        return out;
    }

    std::mutex mutex_;
    std::deque<int> statuses_;
    std::vector<std::string> bodies_;
    std::vector<std::string> contentTypes_;
    int gets_ = 0;

private:
    testhost::LoopbackServer loopback_;
    // A reference into the member above, so loopback_ must stay declared first: members are
    // initialized in declaration order.
    httplib::Server& server_ = loopback_.server();
    int port_ = 0;
};

TEST_F(MetricsHttpTest, BatchArrivesWithTheFieldsInOrderAndSevenDigitTimes) {
    // The cast to a reference throws if the application is not the simulated one, instead of going
    // on with a null pointer.
    auto& app = dynamic_cast<engine::SimulatedApplication&>(engine::Application::Instance());
    app.Configure().platformName = "Android";
    app.Configure().version = "1.4.2";
    MetricsManager::AddEvent("PickupScrap", "scrap_7");
    MetricsManager::AddEvent("Dead");
    // Given with b before a, to show below that parameters keep the caller's order and are not
    // sorted.
    MetricsManager::AddEvent("ShowAd", MetricsManager::Parameters{{"b", "2"}, {"a", "1"}});
    Flush();

    auto bodies = Bodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(contentTypes_.at(0), "application/json");
    engine::JsonValue batch;
    ASSERT_TRUE(engine::Json::Parse(bodies[0], batch));
    // Compares order as well as presence: a member that is missing, added or moved fails.
    EXPECT_EQ(Keys(batch), (std::vector<std::string>{"AppId", "UserId", "Session", "Country", "Platform", "Version",
                                                     "DateTime", "Metrics"}));
    EXPECT_EQ(batch["AppId"], "com.brisel.test");
    EXPECT_EQ(batch["UserId"], engine::Prefs().GetString("user_id"));
    EXPECT_EQ(batch["Session"], MetricsSettingsService::SessionId());
    EXPECT_EQ(batch["Country"], "Germany");  // from the loopback geolocation answer
    EXPECT_EQ(batch["Platform"], "Android");
    EXPECT_EQ(batch["Version"], "1.4.2");
    EXPECT_TRUE(Shaped(batch["UserId"].get<std::string>(), GuidShape));
    EXPECT_TRUE(Shaped(batch["Session"].get<std::string>(), GuidShape));
    // The batch time ends in Z, while the event times below end in +00:00. Both mean UTC and both
    // carry seven fractional digits, but the two notations must not be mixed up.
    EXPECT_TRUE(Shaped(batch["DateTime"].get<std::string>(), "dddd-dd-ddTdd:dd:dd.dddddddZ")) << batch["DateTime"];

    ASSERT_EQ(batch["Metrics"].size(), 3u);
    EXPECT_EQ(Types(batch), (std::vector<std::string>{"PickupScrap", "Dead", "ShowAd"}));
    for (const auto& e : batch["Metrics"]) {
        EXPECT_EQ(Keys(e), (std::vector<std::string>{"DateTime", "Type", "SubType", "Value", "ParametersValue"}));
        EXPECT_TRUE(Shaped(e["DateTime"].get<std::string>(), "dddd-dd-ddTdd:dd:dd.ddddddd+00:00")) << e["DateTime"];
    }
    EXPECT_EQ(batch["Metrics"][0]["SubType"], "scrap_7");
    // Fields that were not given are sent as empty strings; the key check above shows they are not
    // left out.
    EXPECT_EQ(batch["Metrics"][1]["SubType"], "");
    EXPECT_EQ(batch["Metrics"][1]["Value"], "");
    EXPECT_EQ(batch["Metrics"][1]["ParametersValue"], "");
    // The parameters travel as JSON text inside a string, not as a nested object, hence the
    // comparison with a raw string.
    EXPECT_EQ(batch["Metrics"][2]["ParametersValue"], R"({"b":"2","a":"1"})");
    EXPECT_EQ(MetricsManager::QueuedCount(), 0u);

    // The log names the batch, not its contents.
    EXPECT_TRUE(logs.Contains("MetricsManager.metricsToSend: 3 events"));
    EXPECT_FALSE(logs.Contains("scrap_7"));
}

TEST_F(MetricsHttpTest, AServerErrorLosesNoEventsAndTheNextFlushDeliversThem) {
    AnswerNext({500});
    MetricsManager::AddEvent("First");
    MetricsManager::AddEvent("Second");
    Flush();
    EXPECT_TRUE(Bodies().empty());
    EXPECT_TRUE(logs.Contains("[metrics]"));
    // The failed batch is back in the queue, both events included, while the server has recorded
    // nothing.
    EXPECT_EQ(MetricsManager::QueuedCount(), 2u);

    MetricsManager::AddEvent("Third");  // queued after the failure: goes behind the kept batch
    Flush();
    auto bodies = Bodies();
    ASSERT_EQ(bodies.size(), 1u);
    engine::JsonValue batch;
    ASSERT_TRUE(engine::Json::Parse(bodies[0], batch));
    // The order shows that the failed events were put back at the front, ahead of the one added
    // later.
    EXPECT_EQ(Types(batch), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(MetricsManager::QueuedCount(), 0u);
}

TEST_F(MetricsHttpTest, AServerThatIsDownLosesNoEvents) {
    // A port that was bound and let go without listening: connections are refused.
    int deadPort = 0;
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The port stays zero from the initialization above, which makes the system choose a free
        // one; getsockname then reads which it was.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
        deadPort = ntohs(address.sin_port);
        ::close(fd);
    }
    ASSERT_GT(deadPort, 0);
    MetricsSettingsService::SetEndpointOverride("http://127.0.0.1:" + std::to_string(deadPort) + "/metrics/add");
    MetricsManager::AddEvent("Offline");
    Flush();
    EXPECT_EQ(MetricsManager::QueuedCount(), 1u);
    EXPECT_TRUE(logs.Contains("[metrics]"));

    // Points back to the working server. The event must have survived the refused connection to
    // arrive here.
    MetricsSettingsService::SetEndpointOverride(Url("/metrics/add"));
    Flush();
    auto bodies = Bodies();
    ASSERT_EQ(bodies.size(), 1u);
    engine::JsonValue batch;
    ASSERT_TRUE(engine::Json::Parse(bodies[0], batch));
    EXPECT_EQ(Types(batch), std::vector<std::string>{"Offline"});
}

TEST_F(MetricsHttpTest, RedirectedEndpointGetsTheBatchAsAPost) {
    MetricsSettingsService::SetEndpointOverride(Url("/old/add"));
    MetricsManager::AddEvent("Moved");
    Flush();
    auto bodies = Bodies();
    ASSERT_EQ(bodies.size(), 1u);
    engine::JsonValue batch;
    ASSERT_TRUE(engine::Json::Parse(bodies[0], batch));
    EXPECT_EQ(Types(batch), std::vector<std::string>{"Moved"});
    EXPECT_EQ(gets_, 0) << "a body-less GET would be answered as if the batch had arrived";
    EXPECT_EQ(MetricsManager::QueuedCount(), 0u);
}

TEST_F(MetricsHttpTest, LongAnswerToADeliveredBatchIsNoFailureAndNoResend) {
    MetricsSettingsService::SetEndpointOverride(Url("/chatty/add"));
    MetricsManager::AddEvent("Once");
    Flush();
    EXPECT_EQ(MetricsManager::QueuedCount(), 0u);
    EXPECT_FALSE(logs.Contains("[metrics]")) << logs.Dump();
    // The second flush exposes a batch wrongly put back: it would arrive again and make two
    // bodies.
    Flush();
    EXPECT_EQ(Bodies().size(), 1u);
}

TEST_F(MetricsHttpTest, FirstLaunchCarriesTheDeviceButNoLogLineNamesIt) {
    auto& app = dynamic_cast<engine::SimulatedApplication&>(engine::Application::Instance());
    app.Configure().deviceName = "Alice's Phone";
    app.Configure().deviceModel = "Model X1";
    MetricsManager::InitFirstLaunch();
    // The second call must add nothing, since the first has set a marker in the preferences that
    // is checked at the end.
    MetricsManager::InitFirstLaunch();  // once per install
    Flush();

    auto bodies = Bodies();
    ASSERT_EQ(bodies.size(), 1u);
    engine::JsonValue batch;
    ASSERT_TRUE(engine::Json::Parse(bodies[0], batch));
    ASSERT_EQ(Types(batch), std::vector<std::string>{"FirstLaunch"});
    engine::JsonValue device;
    // The device description is JSON text inside the SubType string, so it needs a second parse.
    ASSERT_TRUE(engine::Json::Parse(batch["Metrics"][0]["SubType"].get<std::string>(), device));
    EXPECT_EQ(Keys(device), (std::vector<std::string>{"DeviceModel", "DeviceName", "OperatingSystem", "Screen"}));
    EXPECT_EQ(device["DeviceName"], "Alice's Phone");
    EXPECT_EQ(Keys(device["Screen"]), (std::vector<std::string>{"Width", "Height", "RefreshRate", "Dpi"}));
    // Screen values are sent as text, so the refresh rate is compared with a string and not a
    // number.
    EXPECT_EQ(device["Screen"]["RefreshRate"], "60");
    EXPECT_EQ(engine::Prefs().GetInt("x_metrics_init", 0), 1);
    // Goes through all captured lines, not just the metrics ones, because the device name could
    // leak from another part of the launch.
    for (const auto& line : logs.lines()) EXPECT_EQ(line.Formatted().find("Alice"), std::string::npos) << line.Formatted();
}

}  // namespace
