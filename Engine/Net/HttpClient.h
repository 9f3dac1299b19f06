#pragma once

#include "Engine/Net/HttpHandle.h"
#include "Engine/Net/HttpRequest.h"
#include "Engine/Net/HttpResponse.h"
#include "Engine/Net/HttpTransport.h"
#include "Engine/Tasks/CancellationToken.h"
#include "Engine/Tasks/Task.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class FakeHttpTransport;

// Sends requests through a transport chosen at start-up: CurlHttpTransport for the real network, or
// FakeHttpTransport for tests and offline runs. Without a chosen transport it uses an unscripted fake,
// so nothing reaches the network unless the app asks for it. Main thread only; the frame loop calls
// Poll once per frame in the input stage, and results become visible there.
class HttpClient {
public:
    explicit HttpClient(std::unique_ptr<HttpTransport> transport = nullptr);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    static HttpClient& Instance();

    // Requests still pending end as Aborted.
    void SetTransport(std::unique_ptr<HttpTransport> transport);
    // Installs a fresh fake (see SetTransport) and returns it for scripting.
    FakeHttpTransport& UseFakeTransport();

    // A request that cannot be sent safely (no URL, a header with a line break, a timeout that is
    // not a positive number) is refused: it ends as a connection error at the next Poll.
    HttpHandle Send(HttpRequest request);
    void Abort(const HttpHandle& handle);
    void Poll();

    size_t PendingCount() const { return pending_.size(); }

private:
    void Finish(HttpHandle::State& state, HttpResponse response);
    void AbortAll(const char* reason);

    std::unique_ptr<HttpTransport> transport_;
    std::map<uint64_t, std::shared_ptr<HttpHandle::State>> pending_;
    std::vector<HttpTransportResult> refused_;  // delivered at the next Poll like any result
    uint64_t nextId_ = 1;
};

// Sends `request` and completes once the response is visible (the resumption follows the Poll of that
// frame). A canceled token aborts the request and ends the task with OperationCanceled. The result
// kind tells success from failure; nothing is thrown for HTTP or transport errors.
Task<HttpResponse> SendAsync(HttpClient& client, HttpRequest request, CancellationToken token = {});

}  // namespace engine
