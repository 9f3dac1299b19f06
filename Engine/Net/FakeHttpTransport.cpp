/*
 * Scripted replies stand in for a network here: Begin records the request, picks a rule and queues
 * a copy of its reply, and each TakeFinished call moves the queue one poll forward. Replies are
 * therefore delivered only by TakeFinished, even when a request matches no rule. Rules stay in
 * place after use, so one rule can answer many requests, and because the reply is copied, later
 * changes to the rules don't affect requests already queued.
 */
#include "Engine/Net/FakeHttpTransport.h"

#include "Engine/Core/Log.h"

#include <string>

namespace engine {

void FakeHttpTransport::Script(HttpMethod method, std::string urlPattern, Reply reply) {
    rules_.push_back(Rule{method, std::move(urlPattern), std::move(reply)});
}

// On a mismatch the last '*' takes one more character and matching resumes behind it. With "a*bc"
// and "abbc" the star first takes nothing, 'c' fails against the second 'b', then the star takes
// one 'b' and the rest matches.
bool FakeHttpTransport::Matches(const std::string& pattern, const std::string& url) {
    // Greedy wildcard match with backtracking to the last '*'.
    size_t p = 0, u = 0, star = std::string::npos, mark = 0;
    while (u < url.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = u;
        } else if (p < pattern.size() && pattern[p] == url[u]) {
            ++p;
            ++u;
        } else if (star != std::string::npos) {
            p = star + 1;
            u = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

void FakeHttpTransport::Begin(uint64_t id, const HttpRequest& request) {
    requests_.push_back(Recorded{request.method, request.url, request.headers, request.body});
    Log("FakeHttp", std::string(HttpMethodName(request.method)) + " " + request.url);
    // Walking backwards lets a later rule override an earlier one for the same URL.
    for (auto it = rules_.rbegin(); it != rules_.rend(); ++it) {
        if (it->method == request.method && Matches(it->pattern, request.url)) {
            int polls = it->reply.delayFrames > 0 ? it->reply.delayFrames : 0;
            inFlight_.push_back(Flight{id, it->reply, polls, request.maxResponseBytes, request.overCap});
            return;
        }
    }
    inFlight_.push_back(Flight{id, Reply::Failure("no scripted response for " + request.url), 0,
                               request.maxResponseBytes, request.overCap});
}

void FakeHttpTransport::Abort(uint64_t id) {
    std::erase_if(inFlight_, [id](const Flight& flight) { return flight.id == id; });
}

std::vector<HttpTransportResult> FakeHttpTransport::TakeFinished() {
    std::vector<HttpTransportResult> finished;
    std::vector<Flight> waiting;
    for (Flight& flight : inFlight_) {
        // The count is tested before it drops, so a delay of 2 waits through two calls and is
        // delivered by the third.
        if (flight.reply.neverCompletes || flight.pollsLeft-- > 0) {
            waiting.push_back(std::move(flight));
            continue;
        }
        HttpTransportResult result;
        result.id = flight.id;
        if (flight.reply.transportError) {
            result.transportFailed = true;
            result.error = *flight.reply.transportError;
        } else if (flight.reply.body.size() > flight.maxResponseBytes && flight.overCap == HttpOverCap::Fail) {
            result.transportFailed = true;
            result.error = "response larger than " + std::to_string(flight.maxResponseBytes) + " bytes";
        } else {
            result.status = flight.reply.status;
            result.body = flight.reply.body;
            if (result.body.size() > flight.maxResponseBytes) {
                result.body.resize(flight.maxResponseBytes);
                result.bodyTruncated = true;
            }
            result.headers = flight.reply.headers;
        }
        finished.push_back(std::move(result));
    }
    inFlight_ = std::move(waiting);
    return finished;
}

}  // namespace engine
