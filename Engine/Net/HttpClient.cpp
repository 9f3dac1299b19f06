/*
 * Each request gets an id and a shared state, which sits in the pending map until the request ends
 * and is also held by the caller's handles. Send either starts the transfer or queues a refusal;
 * Poll collects both kinds of result, classifies them and writes them into the state. Abort and
 * AbortAll end requests without waiting for a Poll. An ended request leaves the map and its state
 * loses the client pointer, so handles may outlive the client.
 */
#include "Engine/Net/HttpClient.h"

#include "Engine/Core/Log.h"
#include "Engine/Net/FakeHttpTransport.h"
#include "Engine/Tasks/FrameWait.h"
#include "Engine/Tasks/OperationCanceled.h"

#include <cmath>
#include <string>
#include <utility>

namespace engine {

namespace {

constexpr const char* Tag = "Http";

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Empty when the request is safe to hand to a transport.
std::string Refusal(const HttpRequest& request) {
    if (request.url.empty()) return "no URL";
    if (HasLineBreak(request.url)) return "line break in the URL";
    // A line break would let a name or value start a header line of its own, and a colon in a name
    // would move the point where the value begins.
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || name.find(':') != std::string::npos || HasLineBreak(name) || HasLineBreak(value))
            return "invalid header \"" + name + "\"";
    }
    // The finite check also turns away NaN and infinity.
    auto positive = [](double seconds) { return std::isfinite(seconds) && seconds > 0.0; };
    if (!positive(request.connectTimeoutSeconds) || !positive(request.totalTimeoutSeconds))
        return "timeouts must be positive";
    if (request.maxResponseBytes == 0) return "response size cap is 0";
    return {};
}

// A transport failure takes precedence over the status. A 404 becomes a ProtocolError but keeps
// its body and headers, so callers can still read what the server sent.
HttpResponse Classify(HttpTransportResult result) {
    HttpResponse response;
    response.status = result.status;
    response.body = std::move(result.body);
    response.bodyTruncated = result.bodyTruncated;
    response.headers = std::move(result.headers);
    if (result.transportFailed) {
        response.kind = HttpResultKind::ConnectionError;
        response.error = result.error.empty() ? "connection failed" : std::move(result.error);
    } else if (result.status >= 400) {
        // libcurl treats an error status as a finished transfer; callers must not.
        response.kind = HttpResultKind::ProtocolError;
        response.error = "HTTP error " + std::to_string(result.status);
    } else {
        response.kind = HttpResultKind::Success;
    }
    return response;
}

}  // namespace

HttpClient::HttpClient(std::unique_ptr<HttpTransport> transport)
    : transport_(transport ? std::move(transport) : std::make_unique<FakeHttpTransport>()) {}

// Runs while the transport still exists, since members are destroyed only after this body.
HttpClient::~HttpClient() { AbortAll("client shut down"); }

HttpClient& HttpClient::Instance() {
    static HttpClient client;
    return client;
}

void HttpClient::SetTransport(std::unique_ptr<HttpTransport> transport) {
    // Must come before the swap: the pending ids belong to the old transport, which has to be told
    // to drop them.
    AbortAll("transport replaced");
    transport_ = transport ? std::move(transport) : std::make_unique<FakeHttpTransport>();
    refused_.clear();
}

FakeHttpTransport& HttpClient::UseFakeTransport() {
    auto fake = std::make_unique<FakeHttpTransport>();
    FakeHttpTransport& ref = *fake;
    SetTransport(std::move(fake));
    return ref;
}

HttpHandle HttpClient::Send(HttpRequest request) {
    auto state = std::make_shared<HttpHandle::State>();
    state->id = nextId_++;
    state->client = this;
    // Registered before the refusal check, because Poll delivers a refusal by looking up its id in
    // this map like any other result.
    pending_.emplace(state->id, state);
    std::string refusal = Refusal(request);
    if (!refusal.empty()) {
        LogError(Tag, "refused " + std::string(HttpMethodName(request.method)) + " " + request.url + ": " + refusal);
        HttpTransportResult result;
        result.id = state->id;
        result.transportFailed = true;
        result.error = "request refused: " + refusal;
        refused_.push_back(std::move(result));
        return HttpHandle(state);
    }
    transport_->Begin(state->id, request);
    return HttpHandle(state);
}

void HttpClient::Abort(const HttpHandle& handle) {
    // A finished request keeps its result; the map lookup below also ignores a handle that belongs
    // to another client, unless that client has the same id pending.
    if (!handle.state_ || handle.IsDone()) return;
    auto it = pending_.find(handle.state_->id);
    if (it == pending_.end()) return;
    transport_->Abort(handle.state_->id);
    HttpResponse response;
    response.kind = HttpResultKind::Aborted;
    response.error = "aborted";
    Finish(*it->second, std::move(response));
}

void HttpClient::Poll() {
    std::vector<HttpTransportResult> results = std::move(refused_);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly to keep refusals
    // from being delivered twice.
    refused_.clear();
    for (HttpTransportResult& result : transport_->TakeFinished()) results.push_back(std::move(result));
    for (HttpTransportResult& result : results) {
        auto it = pending_.find(result.id);
        if (it == pending_.end()) continue;  // aborted meanwhile
        Finish(*it->second, Classify(std::move(result)));
    }
}

void HttpClient::Finish(HttpHandle::State& state, HttpResponse response) {
    // Copied out first because the erase below can destroy the state that holds it.
    const uint64_t id = state.id;
    state.response = std::move(response);
    state.client = nullptr;
    pending_.erase(id);  // may drop the last owner of `state`: touch nothing after this
}

void HttpClient::AbortAll(const char* reason) {
    // The map is emptied before the loop, so the client already counts no pending requests while
    // the states are being ended.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& [id, state] : pending) {
        if (transport_) transport_->Abort(id);
        HttpResponse aborted;
        aborted.kind = HttpResultKind::Aborted;
        aborted.error = reason;
        state->response = std::move(aborted);
        state->client = nullptr;
    }
}

Task<HttpResponse> SendAsync(HttpClient& client, HttpRequest request, CancellationToken token) {
    HttpHandle handle = client.Send(std::move(request));
    // Send never completes a request itself, so even a refused one waits at least one frame. The
    // loop reads only the handle: if the client goes away meanwhile, the state is marked Aborted
    // and the task returns that response instead of throwing.
    while (!handle.IsDone()) {
        // Cancellation comes back as a value here so that the transfer can be aborted before the
        // exception leaves the task.
        const bool canceled = co_await NextFrame(token).SuppressCancellationThrow();
        if (canceled) {
            handle.Abort();
            throw OperationCanceled();
        }
    }
    HttpResponse response = handle.Response();
    co_return response;
}

}  // namespace engine
