#pragma once

#include "Engine/Net/HttpResponse.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class HttpClient;

// A caller's view of one request. Copies share the request; a default handle refers to none.
// The result changes only inside HttpClient::Poll on the main thread, so it can be polled each frame.
class HttpHandle {
public:
    HttpHandle() = default;

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ && state_->response.IsDone(); }
    HttpResultKind Kind() const { return state_ ? state_->response.kind : HttpResultKind::Pending; }
    long Status() const { return state_ ? state_->response.status : 0; }
    const std::string& Body() const;
    const std::string& Error() const;
    const HttpResponse& Response() const;
    uint64_t Id() const { return state_ ? state_->id : 0; }

    // Ends the transfer at once with the kind Aborted; does nothing once it is done.
    void Abort() const;

private:
    friend class HttpClient;
    struct State {
        uint64_t id = 0;
        HttpResponse response;
        HttpClient* client = nullptr;  // cleared when the client goes
    };
    explicit HttpHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

}  // namespace engine
