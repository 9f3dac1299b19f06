#pragma once

#include "Engine/Net/HttpRequest.h"
#include "Engine/Net/HttpTransport.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

// The real network: one libcurl multi handle driven by a thread of its own. Requests and aborts are
// handed over under a lock; finished transfers wait in a list until the client's next Poll takes them.
// TLS peer and host verification are always on; only http and https are allowed, also on redirects,
// and a request that starts on https never follows a redirect to plain http. A POST stays a POST
// with its body across 301, 302 and 303.
class CurlHttpTransport : public HttpTransport {
public:
    CurlHttpTransport();
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    void Begin(uint64_t id, const HttpRequest& request) override;
    void Abort(uint64_t id) override;
    std::vector<HttpTransportResult> TakeFinished() override;

    // The schemes a redirect of a request to `url` may lead to.
    static const char* RedirectProtocols(const std::string& url);

private:
    void Run();

    void* multi_ = nullptr;  // CURLM*, kept out of this header
    std::mutex mutex_;
    std::vector<std::pair<uint64_t, HttpRequest>> incoming_;
    std::vector<uint64_t> aborts_;
    std::vector<HttpTransportResult> finished_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
