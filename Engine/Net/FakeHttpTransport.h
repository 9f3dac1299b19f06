#pragma once

#include "Engine/Net/HttpRequest.h"
#include "Engine/Net/HttpTransport.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Scripted transport for tests and offline runs. A request is answered by the most recently added
// rule whose method matches and whose URL pattern matches the whole URL ('*' stands for any run of
// characters); with no matching rule it fails as a connection error, so nothing needs the network.
// Every request is recorded in order, also refused-by-script ones. A scripted body over the request's
// cap is treated as the real transport treats it.
class FakeHttpTransport : public HttpTransport {
public:
    struct Reply {
        long status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        int delayFrames = 0;                      // extra polls before delivery; 0 = the next poll
        bool neverCompletes = false;              // stays pending until aborted
        std::optional<std::string> transportError;  // fails as a connection error with this text

        static Reply Status(long status, std::string body = {}) {
            Reply reply;
            reply.status = status;
            reply.body = std::move(body);
            return reply;
        }
        static Reply Failure(std::string error) {
            Reply reply;
            reply.transportError = std::move(error);
            return reply;
        }
        static Reply Never() {
            Reply reply;
            reply.neverCompletes = true;
            return reply;
        }
        Reply& After(int frames) {
            delayFrames = frames;
            return *this;
        }
    };

    struct Recorded {
        HttpMethod method = HttpMethod::Get;
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };

    void Script(HttpMethod method, std::string urlPattern, Reply reply);
    void ClearScripts() { rules_.clear(); }
    const std::vector<Recorded>& Requests() const { return requests_; }
    size_t InFlight() const { return inFlight_.size(); }

    static bool Matches(const std::string& pattern, const std::string& url);

    void Begin(uint64_t id, const HttpRequest& request) override;
    void Abort(uint64_t id) override;
    std::vector<HttpTransportResult> TakeFinished() override;

private:
    struct Rule {
        HttpMethod method;
        std::string pattern;
        Reply reply;
    };
    struct Flight {
        uint64_t id;
        Reply reply;
        int pollsLeft;
        size_t maxResponseBytes;
        HttpOverCap overCap;
    };

    std::vector<Rule> rules_;
    std::vector<Recorded> requests_;
    std::vector<Flight> inFlight_;
};

}  // namespace engine
