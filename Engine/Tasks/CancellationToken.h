#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

// Shared by a source and its tokens. Main thread only, like everything that awaits.
struct CancellationState {
    bool canceled = false;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void()>>> callbacks;

    void Cancel();
    int Register(std::function<void()> callback);
    void Unregister(int id);
};

}  // namespace detail

// A view of a CancellationTokenSource. A default token is "none": it never cancels.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state_ && state_->canceled; }
    bool CanBeCanceled() const { return state_ != nullptr; }
    // Throws OperationCanceled once the source was canceled.
    void ThrowIfCancellationRequested() const;

    // Runs `callback` when the source is canceled, in registration order; at once when it already is.
    // Returns an id for Unregister, or 0 when nothing stays registered.
    int Register(std::function<void()> callback) const;
    void Unregister(int id) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine
