#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

// What a response body larger than the request's cap does to the transfer.
enum class HttpOverCap {
    Fail,      // the transfer fails as a connection error
    Truncate,  // reading stops at the cap; the status still counts (for callers that read no body)
};

inline const char* HttpMethodName(HttpMethod method) { return method == HttpMethod::Post ? "POST" : "GET"; }

// One request. Both timeouts are always in force: a transfer can never hang for good.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // e.g. {"Content-Type", "application/json"}
    std::string body;                                          // raw UTF-8 bytes, sent as is (POST)
    double connectTimeoutSeconds = 10.0;                       // real seconds, > 0
    double totalTimeoutSeconds = 30.0;                         // real seconds, > 0, whole transfer
    size_t maxResponseBytes = 4 * 1024 * 1024;                 // see overCap
    HttpOverCap overCap = HttpOverCap::Fail;

    static HttpRequest Get(std::string url) {
        HttpRequest request;
        request.url = std::move(url);
        return request;
    }
    static HttpRequest Post(std::string url, std::string body) {
        HttpRequest request;
        request.method = HttpMethod::Post;
        request.url = std::move(url);
        request.body = std::move(body);
        return request;
    }
};

}  // namespace engine
