/*
 * Runs HttpClient on the libcurl transport against a real HTTP server inside the test process. The
 * fixture registers the routes, starts the server, then builds the client; a test sends a request
 * to one of those routes, polls until the handle is done and checks its kind, status, body and
 * error. Server handlers run on other threads, so the state they share with the test sits behind
 * one mutex. The stalling route blocks until teardown releases it, which makes the order of
 * teardown matter. Without the httplib library only a skipped placeholder test is built.
 */
#include "Engine/Net/CurlHttpTransport.h"

#include "Engine/Core/Log.h"
#include "Engine/Net/HttpClient.h"

#include <gtest/gtest.h>

// Debian's cpp-httplib is a compiled library: the suite defines SHIPWRECK_HAS_HTTPLIB where it links it.
#ifdef SHIPWRECK_HAS_HTTPLIB
#include "tests/Host/LoopbackServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using engine::HttpClient;
using engine::HttpHandle;
using engine::HttpRequest;
using engine::HttpResultKind;

// A loopback server on an ephemeral port, plus a client on the real libcurl transport.
class CurlHttpTransportTest : public ::testing::Test {
protected:
    // The routes are registered before Start, so the server has them all from its first request.
    // The client comes last, once the port is known to be usable.
    void SetUp() override {
        engine::SetLogEcho(false);
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello, w\xC3\xB6rld", "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Seen-Type", req.get_header_value("Content-Type"));
            res.set_content(req.body, "application/octet-stream");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server fault", "text/plain");
        });
        // 64 * 1024 = 65536 bytes, 64 times the 1024-byte cap the tests set, so the cap is crossed
        // well before the body ends.
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        server_.Get("/big-fault", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        // Answers with the status in the path, pointing at /seen.
        server_.Post(R"(/moved/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_header("Location", "/seen");
        });
        server_.Post("/nowhere", [](const httplib::Request&, httplib::Response& res) { res.status = 302; });
        // Registered for both GET and POST, so a redirect that changed the method would still be
        // answered 200 "taken". Only the recorded method and body tell the two apart.
        auto seen = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            seenMethod_ = req.method;
            seenBody_ = req.body;
            res.set_content("taken", "text/plain");
        };
        server_.Get("/seen", seen);
        server_.Post("/seen", seen);
        // Holds its server thread until TearDown sets release_. The predicate covers spurious
        // wakeups, and also a request that arrives after the release, which then returns without
        // waiting.
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        port_ = loopback_.Start();
        ASSERT_GT(port_, 0);
        client_ = std::make_unique<HttpClient>(std::make_unique<engine::CurlHttpTransport>());
    }

    // The flag is set under the mutex so that a handler about to wait can't miss the notification.
    // The release must come before Stop: a handler still parked in /stall waits without a time
    // limit.
    void TearDown() override {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        client_.reset();
        loopback_.Stop();
        engine::SetLogEcho(true);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Polls as the frame loop would until the transfer is visible. The deadline only guards against a
    // hang; the outcome never depends on it.
    void PollUntilDone(const HttpHandle& handle) {
        // The 20 seconds must stay above the longest wait a test sets up itself, the 1-second
        // total timeout of the silent server test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!handle.IsDone() && std::chrono::steady_clock::now() < deadline) {
            client_->Poll();
            std::this_thread::yield();
        }
        ASSERT_TRUE(handle.IsDone()) << "transfer never finished";
    }

    // Must be declared before server_, a reference obtained from it during construction.
    testhost::LoopbackServer loopback_;
    httplib::Server& server_ = loopback_.server();
    int port_ = 0;
    std::unique_ptr<HttpClient> client_;
    // Guards release_, seenMethod_ and seenBody_, which are touched by server threads as well as
    // the test thread.
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::string seenMethod_;
    std::string seenBody_;
};

TEST_F(CurlHttpTransportTest, GetReturnsStatusAndBody) {
    HttpHandle handle = client_->Send(HttpRequest::Get(Url("/hello")));
    EXPECT_FALSE(handle.IsDone());  // visible only after a Poll
    PollUntilDone(handle);
    EXPECT_EQ(handle.Kind(), HttpResultKind::Success);
    EXPECT_EQ(handle.Status(), 200);
    EXPECT_EQ(handle.Body(), "hello, w\xC3\xB6rld");
    EXPECT_TRUE(handle.Error().empty());
}

TEST_F(CurlHttpTransportTest, PostDeliversRawUtf8BodyAndContentType) {
    // The body holds multi-byte sequences, so any re-encoding or cut at a character would show up
    // in the byte-for-byte comparison with the echo.
    const std::string json = "{\"Country\":\"\xC3\x96sterreich\",\"Emoji\":\"\xF0\x9F\x9A\xA2\"}";
    HttpRequest request = HttpRequest::Post(Url("/echo"), json);
    request.headers = {{"Content-Type", "application/json"}};
    HttpHandle handle = client_->Send(request);
    PollUntilDone(handle);
    EXPECT_EQ(handle.Kind(), HttpResultKind::Success);
    EXPECT_EQ(handle.Body(), json);
    // The server copies the Content-Type it received into X-Seen-Type, so this response header
    // proves what was sent. The flag stays false if the header is absent.
    bool sawType = false;
    for (const auto& [name, value] : handle.Response().headers)
        if (name == "X-Seen-Type") sawType = value == "application/json";
    EXPECT_TRUE(sawType);
}

TEST_F(CurlHttpTransportTest, ErrorStatusIsAProtocolError) {
    HttpHandle handle = client_->Send(HttpRequest::Get(Url("/broken")));
    PollUntilDone(handle);
    // An error status still counts as a finished exchange: status and body are delivered along
    // with the error text.
    EXPECT_EQ(handle.Kind(), HttpResultKind::ProtocolError);
    EXPECT_EQ(handle.Status(), 500);
    EXPECT_EQ(handle.Body(), "server fault");
    EXPECT_FALSE(handle.Error().empty());
}

TEST_F(CurlHttpTransportTest, PortWithNothingListeningIsAConnectionError) {
    // Bound but not listening, so no other process can take the port meanwhile.
    int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is still zero from the value-initialisation, which asks the system for a free port;
    // getsockname then reads back which one it chose. The socket stays open until the transfer has
    // ended.
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int deadPort = ntohs(address.sin_port);

    HttpHandle handle = client_->Send(HttpRequest::Get("http://127.0.0.1:" + std::to_string(deadPort) + "/"));
    PollUntilDone(handle);
    ::close(socketFd);
    EXPECT_EQ(handle.Kind(), HttpResultKind::ConnectionError);
    EXPECT_EQ(handle.Status(), 0);
    EXPECT_FALSE(handle.Error().empty());
}

TEST_F(CurlHttpTransportTest, SilentServerHitsTheTotalTimeout) {
    HttpRequest request = HttpRequest::Get(Url("/stall"));
    // The route can't answer before TearDown, so nothing but this limit can end the transfer. It
    // surfaces as a ConnectionError, with the reason in the error text.
    request.totalTimeoutSeconds = 1.0;
    HttpHandle handle = client_->Send(request);
    PollUntilDone(handle);
    EXPECT_EQ(handle.Kind(), HttpResultKind::ConnectionError);
    EXPECT_NE(handle.Error().find("timed out"), std::string::npos) << handle.Error();
}

TEST_F(CurlHttpTransportTest, ResponseOverTheCapFailsTheTransfer) {
    HttpRequest request = HttpRequest::Get(Url("/big"));
    // overCap is left at its default here, and that default fails the transfer. The part already
    // received is dropped, so the body is empty rather than 1024 bytes long.
    request.maxResponseBytes = 1024;
    HttpHandle handle = client_->Send(request);
    PollUntilDone(handle);
    EXPECT_EQ(handle.Kind(), HttpResultKind::ConnectionError);
    EXPECT_TRUE(handle.Body().empty());
    EXPECT_NE(handle.Error().find("larger than 1024"), std::string::npos) << handle.Error();
}

TEST_F(CurlHttpTransportTest, BodyOverTheCapOfATruncatingRequestKeepsTheStatus) {
    // Truncation must not change how a reply is classified: both bodies are cut from 65536 to
    // exactly 1024 bytes, yet the 200 stays a Success and the 500 a ProtocolError.
    struct Case {
        const char* path;
        HttpResultKind kind;
        long status;
    };
    for (const Case& c : {Case{"/big", HttpResultKind::Success, 200}, Case{"/big-fault", HttpResultKind::ProtocolError, 500}}) {
        HttpRequest request = HttpRequest::Get(Url(c.path));
        request.maxResponseBytes = 1024;
        request.overCap = engine::HttpOverCap::Truncate;
        HttpHandle handle = client_->Send(request);
        PollUntilDone(handle);
        EXPECT_EQ(handle.Kind(), c.kind) << c.path << ": " << handle.Error();
        EXPECT_EQ(handle.Status(), c.status) << c.path;
        EXPECT_EQ(handle.Body().size(), 1024u) << c.path;
        EXPECT_TRUE(handle.Response().bodyTruncated) << c.path;
    }
}

// A moved endpoint gets the same POST, body included; libcurl's default would turn 301, 302 and 303
// into a body-less GET that the server answers as if the batch had arrived.
class CurlRedirectTest : public CurlHttpTransportTest, public ::testing::WithParamInterface<int> {};

// For 301 the request goes to /moved/301, the route's pattern captures 301 as the status to answer
// with, and the relative Location leads back to /seen on the same server. That handler records
// what actually arrived.
TEST_P(CurlRedirectTest, PostStaysAPostWithItsBody) {
    const std::string json = "{\"Metrics\":[1,2,3]}";
    HttpHandle handle = client_->Send(HttpRequest::Post(Url("/moved/" + std::to_string(GetParam())), json));
    PollUntilDone(handle);
    EXPECT_EQ(handle.Kind(), HttpResultKind::Success) << handle.Error();
    EXPECT_EQ(handle.Body(), "taken");
    // The strings were written on a server thread, so they are read under the same lock.
    std::lock_guard lock(mutex_);
    EXPECT_EQ(seenMethod_, "POST");
    EXPECT_EQ(seenBody_, json);
}

INSTANTIATE_TEST_SUITE_P(Statuses, CurlRedirectTest, ::testing::Values(301, 302, 303, 307, 308),
                         [](const auto& info) { return "Status" + std::to_string(info.param); });

// With no Location there is nothing to follow, so the 302 itself is the final status instead of a
// hang or an endless retry.
TEST_F(CurlHttpTransportTest, RedirectWithoutALocationEndsOnTheRedirectStatus) {
    HttpHandle handle = client_->Send(HttpRequest::Post(Url("/nowhere"), "{}"));
    PollUntilDone(handle);
    EXPECT_EQ(handle.Status(), 302);
}

// A plain TEST, as the function is static and needs no server. The upper-case URL checks that the
// scheme is compared without regard to case; a start on http may still move up to https.
TEST(CurlRedirectProtocolsTest, HttpsNeverFollowsToPlainHttp) {
    EXPECT_STREQ(engine::CurlHttpTransport::RedirectProtocols("https://metrics.example/add"), "https");
    EXPECT_STREQ(engine::CurlHttpTransport::RedirectProtocols("HTTPS://metrics.example/add"), "https");
    EXPECT_STREQ(engine::CurlHttpTransport::RedirectProtocols("http://127.0.0.1:8080/add"), "http,https");
}

// The route is still blocked when Abort is called, so the transfer can't have finished by itself.
// The handle and the pending count must both change without another Poll.
TEST_F(CurlHttpTransportTest, AbortEndsAStalledTransferAtOnce) {
    HttpHandle handle = client_->Send(HttpRequest::Get(Url("/stall")));
    client_->Poll();
    handle.Abort();
    EXPECT_EQ(handle.Kind(), HttpResultKind::Aborted);
    EXPECT_EQ(client_->PendingCount(), 0u);
}

}  // namespace

#else

// Reports a skip in builds without the library, so the absent coverage shows in the test results.
TEST(CurlHttpTransportTest, LoopbackSuiteNeedsTheHttplibLibrary) {
    GTEST_SKIP() << "link cpp-httplib and define SHIPWRECK_HAS_HTTPLIB to run the libcurl loopback tests";
}

#endif
