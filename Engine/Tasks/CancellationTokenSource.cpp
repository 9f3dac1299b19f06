/*
 * Creates, moves and links the owners of a cancel signal. A linked source registers a callback on
 * its parents and keeps the returned ids, so destroying or reassigning it withdraws those
 * callbacks.
 */
#include "Engine/Tasks/CancellationTokenSource.h"

namespace engine {

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::~CancellationTokenSource() { DropLinks(); }

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& other) noexcept
    : state_(std::move(other.state_)), links_(std::move(other.links_)) {
    other.links_.clear();
}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
    if (this != &other) {
        // Must come before links_ is overwritten: the old ids are the only way to withdraw the old
        // callbacks.
        DropLinks();
        state_ = std::move(other.state_);
        links_ = std::move(other.links_);
        other.links_.clear();
    }
    return *this;
}

CancellationTokenSource CancellationTokenSource::CreateLinked(const std::vector<CancellationToken>& parents) {
    CancellationTokenSource source;
    // Weak: a long-lived parent must not keep every linked child alive.
    std::weak_ptr<detail::CancellationState> weak = source.state_;
    for (const CancellationToken& parent : parents) {
        int id = parent.Register([weak] {
            if (auto state = weak.lock()) state->Cancel();
        });
        // Id 0 leaves nothing to withdraw: the parent either can never cancel, or already was and
        // has just canceled this source through the callback.
        if (id != 0) source.links_.emplace_back(parent, id);
    }
    return source;
}

void CancellationTokenSource::Cancel() {
    if (state_) state_->Cancel();
}

void CancellationTokenSource::DropLinks() {
    for (auto& [parent, id] : links_) parent.Unregister(id);
    links_.clear();
}

}  // namespace engine
