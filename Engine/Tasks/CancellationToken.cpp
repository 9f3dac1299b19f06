/*
 * Keeps the flag and callback list that a source shares with its tokens. Tokens forward
 * registrations to that state and turn the flag into an exception on request; cancelling raises
 * the flag once and runs the callbacks in order. A token without state accepts no registration.
 */
#include "Engine/Tasks/CancellationToken.h"

#include "Engine/Core/Log.h"
#include "Engine/Tasks/OperationCanceled.h"

#include <exception>

namespace engine {

namespace detail {

void CancellationState::Cancel() {
    if (canceled) return;
    // Raised before the callbacks run, so a nested Cancel returns at once and a nested Register
    // calls back immediately.
    canceled = true;
    // Take the list first: a callback may register or unregister others.
    auto pending = std::move(callbacks);
    // Entries already taken still run, even if an earlier callback unregisters them.
    callbacks.clear();
    for (auto& [id, callback] : pending) {
        try {
            callback();
        } catch (const std::exception& e) {
            LogException("Cancellation", e.what());
        } catch (...) {
            LogException("Cancellation", "unknown exception in a cancellation callback");
        }
    }
}

int CancellationState::Register(std::function<void()> callback) {
    if (canceled) {
        callback();
        return 0;
    }
    // Ids start at 1, leaving 0 to mean that nothing is registered.
    int id = nextId++;
    callbacks.emplace_back(id, std::move(callback));
    return id;
}

void CancellationState::Unregister(int id) {
    std::erase_if(callbacks, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace detail

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceled();
}

int CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) return 0;
    return state_->Register(std::move(callback));
}

void CancellationToken::Unregister(int id) const {
    if (state_ && id != 0) state_->Unregister(id);
}

}  // namespace engine
