#pragma once

#include <functional>

namespace engine {

// Process-wide statics register a reset here so the test host can clear them between tests.
void RegisterResetHook(std::function<void()> hook);
void RunResetHooks();

}  // namespace engine
