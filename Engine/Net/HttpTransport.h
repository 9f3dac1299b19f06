#pragma once

#include "Engine/Net/HttpRequest.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// What a transport reports for a finished transfer. Status classification is the client's job.
struct HttpTransportResult {
    uint64_t id = 0;
    bool transportFailed = false;  // no usable response: connection, DNS, TLS, timeout, size cap
    long status = 0;
    std::string body;
    bool bodyTruncated = false;  // HttpOverCap::Truncate cut the body at the cap
    std::vector<std::pair<std::string, std::string>> headers;
    std::string error;
};

// Moves bytes for HttpClient. All calls come from the main thread; a transport may work elsewhere.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual void Begin(uint64_t id, const HttpRequest& request) = 0;
    // The transfer's result, if any arrives later, is dropped.
    virtual void Abort(uint64_t id) = 0;
    // Transfers finished since the last call, in completion order; called once per HttpClient::Poll.
    virtual std::vector<HttpTransportResult> TakeFinished() = 0;
};

}  // namespace engine
