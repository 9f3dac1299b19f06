/*
 * Carries one rebinding from Start until it is completed, canceled or disposed. Start puts the
 * operation in the input system's list, and the system hands OnCandidate the first press it finds
 * in a later poll. That call either cancels, or applies the path and completes unless the apply
 * callback ended the operation. Each state flag is set before its callback runs, so a callback
 * that calls Cancel again finds nothing left to cancel.
 */
#include "Engine/Input/InputRebindingOperation.h"

#include "Engine/Core/Log.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputSystem.h"

namespace engine {

InputRebindingOperation::InputRebindingOperation(InputSystem& system, InputAction& action, int bindingIndex)
    : system_(system), action_(action), bindingIndex_(bindingIndex) {}

InputRebindingOperation& InputRebindingOperation::WithCancelingThrough(std::string path) {
    cancelPath_ = std::move(path);
    return *this;
}

InputRebindingOperation& InputRebindingOperation::OnApplyBinding(ApplyCallback callback) {
    onApply_ = std::move(callback);
    return *this;
}

InputRebindingOperation& InputRebindingOperation::OnCancel(Callback callback) {
    onCancel_ = std::move(callback);
    return *this;
}

InputRebindingOperation& InputRebindingOperation::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return *this;
}

// With three bindings, indices 0 to 2 pass the range test, which must come before the lookup. The
// system asks again at each poll, since the mask can change after Start.
bool InputRebindingOperation::TargetValid() const {
    const auto& bindings = action_.Bindings();
    return bindingIndex_ >= 0 && bindingIndex_ < static_cast<int>(bindings.size()) &&
           !bindings[bindingIndex_].isComposite && action_.IsBindingInMask(bindingIndex_);
}

void InputRebindingOperation::Start() {
    if (started_ || disposed_) return;
    auto self = shared_from_this();  // a callback may drop the caller's reference
    started_ = true;
    startPoll_ = system_.PollCount();
    if (!TargetValid()) {
        LogWarning("Input", "rebinding of '" + action_.Name() + "' binding " + std::to_string(bindingIndex_) +
                                " refused: no such binding, a composite head, or outside the binding mask");
        // Cancel ignores an operation that has not started, so started_ is set above. The cancel
        // callback runs inside Start, and the operation never enters the system's list.
        Cancel();
        return;
    }
    system_.AddRebinding(self);
}

void InputRebindingOperation::Cancel() {
    if (!started_ || completed_ || canceled_ || disposed_) return;
    auto self = shared_from_this();
    canceled_ = true;
    if (onCancel_) onCancel_(*this);
}

void InputRebindingOperation::Dispose() { disposed_ = true; }

void InputRebindingOperation::OnCandidate(const std::string& path, bool matchesCancel) {
    auto self = shared_from_this();
    if (matchesCancel) {
        Cancel();
        return;
    }
    // Stored before the apply step so that SelectedPath already answers inside the callback.
    selected_ = path;
    if (onApply_) {
        onApply_(*this, path);
    } else if (!action_.ApplyBindingOverride(bindingIndex_, path)) {
        LogError("Input", "rebinding of '" + action_.Name() + "' lost its binding " + std::to_string(bindingIndex_));
    }
    if (!IsRunning()) return;  // the apply callback canceled or disposed
    completed_ = true;
    if (onComplete_) onComplete_(*this);
}

}  // namespace engine
