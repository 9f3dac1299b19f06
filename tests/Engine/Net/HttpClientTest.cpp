/*
 * Tests HttpClient without a network, using a fake transport that answers from scripted rules and
 * records the requests that reach it. A test scripts replies, sends requests and then advances
 * whole frames, each a client poll followed by a scheduler tick. Results appear on the handles at
 * a poll, and tasks that await them resume in the tick. Log messages are captured as well, so
 * refusals can be counted. The scheduler and the log are shared by the process, so the fixture
 * restores them after each test.
 */
#include "Engine/Net/HttpClient.h"

#include "Engine/Core/Log.h"
#include "Engine/Net/FakeHttpTransport.h"
#include "Engine/Tasks/CancellationTokenSource.h"
#include "Engine/Tasks/TaskScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::FakeHttpTransport;
using engine::HttpClient;
using engine::HttpHandle;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResultKind;
using Reply = FakeHttpTransport::Reply;

class HttpClientTest : public ::testing::Test {
protected:
    // The listener captures this, so TearDown must remove it before the fixture is destroyed.
    void SetUp() override {
        engine::SetLogEcho(false);
        logToken_ = engine::AddLogListener([this](const engine::LogMessage& m) { logs_.push_back(m); });
    }
    void TearDown() override {
        engine::TaskScheduler::Instance().Reset();
        engine::RemoveLogListener(logToken_);
        engine::SetLogEcho(true);
    }
    // One frame as the loop runs it: input stage, then routine resumption.
    void Frame() {
        // Poll must come before Tick: a reply that lands in this frame is then seen by waiting
        // routines in the same frame, not one later.
        client_.Poll();
        engine::TaskScheduler::Instance().Tick(1.0f / 60.0f, 1.0f / 60.0f);
    }

    // Must be declared before fake_, whose initialiser calls UseFakeTransport on it. That also
    // puts the fake in place before a test can send anything.
    HttpClient client_;
    FakeHttpTransport& fake_ = client_.UseFakeTransport();
    std::vector<engine::LogMessage> logs_;
    int logToken_ = 0;
};

struct ScriptCase {
    const char* name;
    Reply reply;
    HttpResultKind kind;
    long status;
    // Counts calls to Frame. The least is 1, since even an immediate reply waits for the next
    // poll.
    int framesToDone;  // -1: never
};

class HttpClientScriptTest : public HttpClientTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(HttpClientScriptTest, ScriptedReplyIsClassifiedAndDeliveredOnTime) {
    const ScriptCase& c = GetParam();
    fake_.Script(HttpMethod::Get, "https://geo.example/*", c.reply);
    HttpHandle handle = client_.Send(HttpRequest::Get("https://geo.example/json/"));
    int frames = 0;
    // The limit of 20 ends the loop for the reply that never comes and leaves ample room for the
    // slowest one, which takes 4 frames.
    while (!handle.IsDone() && frames < 20) {
        Frame();
        ++frames;
    }
    // A row that never completes is finished here by an abort, so its kind and status columns
    // aren't compared.
    if (c.framesToDone < 0) {
        EXPECT_FALSE(handle.IsDone());
        handle.Abort();
        EXPECT_EQ(handle.Kind(), HttpResultKind::Aborted);
        return;
    }
    EXPECT_EQ(frames, c.framesToDone);
    EXPECT_EQ(handle.Kind(), c.kind);
    EXPECT_EQ(handle.Status(), c.status);
    // Error text must be present exactly when the result isn't a Success.
    EXPECT_EQ(handle.Error().empty(), c.kind == HttpResultKind::Success);
}

// 304 counts as a Success, while 404 and 503 are protocol errors that keep their status; a
// transport failure has status 0. After(3) lets three frames pass, so the reply shows on the
// fourth.
INSTANTIATE_TEST_SUITE_P(
    Replies, HttpClientScriptTest,
    ::testing::Values(ScriptCase{"Ok", Reply::Status(200, "{}"), HttpResultKind::Success, 200, 1},
                      ScriptCase{"Redirected", Reply::Status(304), HttpResultKind::Success, 304, 1},
                      ScriptCase{"NotFound", Reply::Status(404), HttpResultKind::ProtocolError, 404, 1},
                      ScriptCase{"ServerError", Reply::Status(503), HttpResultKind::ProtocolError, 503, 1},
                      ScriptCase{"Transport", Reply::Failure("Could not resolve host"), HttpResultKind::ConnectionError, 0, 1},
                      ScriptCase{"Delayed", Reply::Status(200).After(3), HttpResultKind::Success, 200, 4},
                      ScriptCase{"Never", Reply::Never(), HttpResultKind::Pending, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Rules are matched on method as well as URL, so the GET finds no rule although its URL is the
// scripted one. It is still recorded, after the POST, in the order of sending.
TEST_F(HttpClientTest, UnscriptedRequestFailsAsConnectionErrorAndEveryRequestIsRecorded) {
    fake_.Script(HttpMethod::Post, "https://metrics.example/metrics/add", Reply::Status(200));
    HttpRequest post = HttpRequest::Post("https://metrics.example/metrics/add", "{\"a\":\"\xC3\xA9\"}");
    post.headers = {{"Content-Type", "application/json"}};
    HttpHandle posted = client_.Send(post);
    HttpHandle unscripted = client_.Send(HttpRequest::Get("https://metrics.example/metrics/add"));  // GET: no rule
    Frame();
    EXPECT_EQ(posted.Kind(), HttpResultKind::Success);
    EXPECT_EQ(unscripted.Kind(), HttpResultKind::ConnectionError);
    ASSERT_EQ(fake_.Requests().size(), 2u);
    const auto& first = fake_.Requests()[0];
    EXPECT_EQ(first.method, HttpMethod::Post);
    EXPECT_EQ(first.url, "https://metrics.example/metrics/add");
    EXPECT_EQ(first.headers, post.headers);
    EXPECT_EQ(first.body, post.body);
    EXPECT_EQ(fake_.Requests()[1].method, HttpMethod::Get);
}

// Both rules match the first URL and the one scripted later answers it, so a broad fallback has to
// be scripted before its exceptions. The second URL matches only the fallback and gets 500.
TEST_F(HttpClientTest, LatestMatchingRuleWins) {
    fake_.Script(HttpMethod::Get, "*", Reply::Status(500));
    fake_.Script(HttpMethod::Get, "https://a.example/*", Reply::Status(200, "a"));
    HttpHandle a = client_.Send(HttpRequest::Get("https://a.example/x"));
    HttpHandle b = client_.Send(HttpRequest::Get("https://b.example/x"));
    Frame();
    EXPECT_EQ(a.Body(), "a");
    EXPECT_EQ(b.Status(), 500);
    // A pattern must cover the whole URL: text after the last star has to match right up to the
    // end, so the extra "x" is enough to fail.
    EXPECT_TRUE(FakeHttpTransport::Matches("https://*/json/", "https://geo.example/json/"));
    EXPECT_FALSE(FakeHttpTransport::Matches("https://*/json/", "https://geo.example/json/x"));
}

// Each of the four copies has one fault of its own: an empty URL, a line break inside a header
// value, a zero total timeout and a negative connect timeout.
TEST_F(HttpClientTest, UnsafeRequestsAreRefusedWithoutReachingTheTransport) {
    std::vector<HttpRequest> bad(4, HttpRequest::Get("https://a.example/"));
    bad[0].url.clear();
    bad[1].headers = {{"X-Evil", "1\r\nHost: other"}};
    bad[2].totalTimeoutSeconds = 0.0;  // would mean "no limit" to libcurl
    bad[3].connectTimeoutSeconds = -1.0;
    std::vector<HttpHandle> handles;
    for (const auto& request : bad) handles.push_back(client_.Send(request));
    EXPECT_FALSE(handles[0].IsDone());  // failures too surface at the next poll
    Frame();
    for (const auto& handle : handles) {
        EXPECT_EQ(handle.Kind(), HttpResultKind::ConnectionError);
        EXPECT_NE(handle.Error().find("refused"), std::string::npos);
    }
    // The client turns these down itself. Anything that had got as far as the fake would be listed
    // here, even without a matching rule.
    EXPECT_TRUE(fake_.Requests().empty());
    int errors = 0;
    for (const auto& m : logs_) errors += m.level == engine::LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 4);
}

// After(1) makes the reply visible on the second poll, and the tick of that same frame completes
// the task. After Cancel one more frame runs before the other task is checked; both the client and
// the transport must then have let go of the request.
TEST_F(HttpClientTest, SendAsyncCompletesAfterThePollAndCancellationAborts) {
    fake_.Script(HttpMethod::Get, "https://a.example/ok", Reply::Status(200, "fine").After(1));
    fake_.Script(HttpMethod::Get, "https://a.example/hang", Reply::Never());
    engine::Task<engine::HttpResponse> ok = engine::SendAsync(client_, HttpRequest::Get("https://a.example/ok"));
    engine::CancellationTokenSource source;
    engine::Task<engine::HttpResponse> hang =
        engine::SendAsync(client_, HttpRequest::Get("https://a.example/hang"), source.Token());
    Frame();
    EXPECT_FALSE(ok.IsDone());
    Frame();
    ASSERT_TRUE(ok.IsDone());
    EXPECT_EQ(ok.Result().body, "fine");
    source.Cancel();
    Frame();
    ASSERT_TRUE(hang.IsDone());
    EXPECT_TRUE(hang.IsCanceled());
    EXPECT_EQ(client_.PendingCount(), 0u);
    EXPECT_EQ(fake_.InFlight(), 0u);
}

// One rule answers both requests with 100 bytes against a cap of 10, and the requests differ only
// in overCap. The expected error wording is the one the libcurl tests look for.
TEST_F(HttpClientTest, FakeTreatsABodyOverTheCapAsTheRealTransportDoes) {
    fake_.Script(HttpMethod::Post, "*", Reply::Status(200, std::string(100, 'x')));
    HttpRequest failing = HttpRequest::Post("https://a.example/add", "{}");
    failing.maxResponseBytes = 10;
    HttpRequest truncating = failing;
    truncating.overCap = engine::HttpOverCap::Truncate;
    HttpHandle failed = client_.Send(failing);
    HttpHandle truncated = client_.Send(truncating);
    Frame();
    EXPECT_EQ(failed.Kind(), HttpResultKind::ConnectionError);
    EXPECT_NE(failed.Error().find("larger than 10"), std::string::npos);
    EXPECT_EQ(truncated.Kind(), HttpResultKind::Success);
    EXPECT_EQ(truncated.Body(), std::string(10, 'x'));
    EXPECT_TRUE(truncated.Response().bodyTruncated);
}

// No frame runs between the swap and the check, so the abort has to happen inside
// UseFakeTransport.
TEST_F(HttpClientTest, ReplacingTheTransportAbortsPendingRequests) {
    fake_.Script(HttpMethod::Get, "*", Reply::Never());
    HttpHandle handle = client_.Send(HttpRequest::Get("https://a.example/"));
    client_.UseFakeTransport();
    EXPECT_EQ(handle.Kind(), HttpResultKind::Aborted);
}

}  // namespace
