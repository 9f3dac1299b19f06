#pragma once

#include "Engine/Tasks/CancellationToken.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Owns a cancellation signal. Destroying a source does not cancel it; tokens handed out stay valid
// and simply never fire.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    ~CancellationTokenSource();
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
    CancellationTokenSource(CancellationTokenSource&& other) noexcept;
    CancellationTokenSource& operator=(CancellationTokenSource&& other) noexcept;

    // A source that is canceled when any of `parents` is (at once if one already is).
    static CancellationTokenSource CreateLinked(const std::vector<CancellationToken>& parents);

    void Cancel();
    bool IsCancellationRequested() const { return state_ && state_->canceled; }
    CancellationToken Token() const { return CancellationToken(state_); }

private:
    void DropLinks();

    std::shared_ptr<detail::CancellationState> state_;
    std::vector<std::pair<CancellationToken, int>> links_;  // registrations on the parents
};

}  // namespace engine
