#pragma once

#include "Engine/Platform/GamingServices.h"
#include "Engine/Tasks/Task.h"

#include <string>

namespace engine {

// Scripted outcome, logged on every call. Each call uses the script in force when it is made.
class SimulatedGamingServices : public GamingServices {
public:
    enum class Outcome { Success, Failure, NeverCompletes };

    void ScriptSuccess();
    void ScriptFailure(std::string error);
    void ScriptNeverCompletes();

    int InitializeCalls() const { return calls_; }
    Task<void> Initialize() override;

private:
    Outcome outcome_ = Outcome::Success;
    std::string error_;
    int calls_ = 0;
};

}  // namespace engine
