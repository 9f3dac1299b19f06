/*
 * Reads go through the shared state, or to one static, still Pending response when the handle has
 * none.
 */
#include "Engine/Net/HttpHandle.h"

#include "Engine/Net/HttpClient.h"

namespace engine {

namespace {
const HttpResponse& EmptyResponse() {
    static const HttpResponse empty;
    return empty;
}
}  // namespace

const std::string& HttpHandle::Body() const { return Response().body; }
const std::string& HttpHandle::Error() const { return Response().error; }
const HttpResponse& HttpHandle::Response() const { return state_ ? state_->response : EmptyResponse(); }

void HttpHandle::Abort() const {
    // The client pointer is null once the request has ended.
    if (state_ && state_->client) state_->client->Abort(*this);
}

}  // namespace engine
