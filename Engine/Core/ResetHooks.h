#pragma once

#include <functional>

namespace engine {

// Process-wide statics register a reset here so the test host can clear them between tests.
void RegisterResetHook(std::function<void()> hook);
void RunResetHooks();

// The process-wide state of a facility, one per type T (give each facility its own type): never
// destroyed, so nothing that runs at exit finds it gone, and put back to T() by each reset.
template <typename T>
T& ResettableState() {
    static T* state = [] {
        auto* s = new T();
        RegisterResetHook([s] { *s = T(); });
        return s;
    }();
    return *state;
}

}  // namespace engine
