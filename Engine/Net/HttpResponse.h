#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpResultKind {
    Pending,
    Success,          // final status < 400
    ConnectionError,  // transport, DNS, TLS, timeout, size cap, refused request
    ProtocolError,    // final status >= 400
    Aborted,
};

struct HttpResponse {
    HttpResultKind kind = HttpResultKind::Pending;
    long status = 0;  // 0 when no response arrived
    std::string body;
    bool bodyTruncated = false;  // the body went over the cap of a request that truncates
    std::vector<std::pair<std::string, std::string>> headers;  // of the final response
    std::string error;                                         // empty on success

    bool IsDone() const { return kind != HttpResultKind::Pending; }
    bool IsSuccess() const { return kind == HttpResultKind::Success; }
};

}  // namespace engine
