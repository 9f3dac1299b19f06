#pragma once

#include <string>
#include <vector>

#include "Engine/Input/InputValue.h"

namespace engine {

// What a custom interaction sees of its binding at one poll, and how it answers. The action
// applies the answers in call order after Process returns.
class InputInteractionContext {
public:
    enum class Request { Started, Performed, PerformedAndStayPerformed, Canceled, Waiting };

    InputInteractionContext(InputValue value, InputActionPhase phase, double time, std::string controlPath);

    bool ControlIsActuated(float threshold = DefaultPressPoint) const;
    InputActionPhase Phase() const { return phase_; }
    // Unscaled time of the poll, in seconds.
    double Time() const { return time_; }
    const InputValue& Value() const { return value_; }
    const std::string& ControlPath() const { return controlPath_; }

    void Started() { requests_.push_back(Request::Started); }
    // Performs and goes back to waiting.
    void Performed() { requests_.push_back(Request::Performed); }
    void PerformedAndStayPerformed() { requests_.push_back(Request::PerformedAndStayPerformed); }
    void Canceled() { requests_.push_back(Request::Canceled); }
    // Back to waiting without a notification.
    void Waiting() { requests_.push_back(Request::Waiting); }

    const std::vector<Request>& Requests() const { return requests_; }

private:
    InputValue value_;
    InputActionPhase phase_;
    double time_;
    std::string controlPath_;
    std::vector<Request> requests_;
};

}  // namespace engine
