/*
 * Keeps a growing list of callbacks and runs them in registration order, leaving them registered
 * for the next reset.
 */
#include "Engine/Core/ResetHooks.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Hooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

void RegisterResetHook(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }

void RunResetHooks() {
    for (auto& h : Hooks()) h();
}

}  // namespace engine
