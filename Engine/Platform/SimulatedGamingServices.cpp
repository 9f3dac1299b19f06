/*
 * Turns the scripted outcome into a coroutine. Initialize passes the outcome and error by value,
 * so scripting again affects later calls only.
 */
#include "Engine/Platform/SimulatedGamingServices.h"

#include "Engine/Core/Log.h"
#include "Engine/Tasks/FrameWait.h"

#include <utility>

namespace engine {

namespace {

bool Never() { return false; }

// Works on copies only, so a simulator replaced meanwhile leaves nothing dangling.
Task<void> RunInitialization(SimulatedGamingServices::Outcome outcome, std::string error) {
    // The condition stays false, so this path goes no further and neither completes nor throws.
    if (outcome == SimulatedGamingServices::Outcome::NeverCompletes) co_await WaitUntil(&Never);
    // Success and failure both wait for a frame, so the caller does not get its answer within the
    // Initialize call.
    co_await NextFrame();
    if (outcome == SimulatedGamingServices::Outcome::Failure) throw GamingServices::InitializationFailed(error);
}

}  // namespace

void SimulatedGamingServices::ScriptSuccess() { outcome_ = Outcome::Success; }

// The text becomes what() of the exception. A later ScriptSuccess leaves it stored, but it is
// thrown only under Failure.
void SimulatedGamingServices::ScriptFailure(std::string error) {
    outcome_ = Outcome::Failure;
    error_ = std::move(error);
}

void SimulatedGamingServices::ScriptNeverCompletes() { outcome_ = Outcome::NeverCompletes; }

Task<void> SimulatedGamingServices::Initialize() {
    ++calls_;
    const char* scripted = outcome_ == Outcome::Success   ? "success"
                           : outcome_ == Outcome::Failure ? "failure"
                                                          : "never completes";
    Log("GamingServices", std::string("Initialize() (scripted: ") + scripted + ")");
    return RunInitialization(outcome_, error_);
}

}  // namespace engine
