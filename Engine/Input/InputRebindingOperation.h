#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class InputAction;
class InputSystem;

// Listens for a new control for one binding of one action. The candidate is the first
// button-like control pressed on any device after Start (pointer position, deltas and scroll
// never count). Callbacks may cancel or dispose the operation and drop the last reference to it.
class InputRebindingOperation : public std::enable_shared_from_this<InputRebindingOperation> {
public:
    using Callback = std::function<void(InputRebindingOperation&)>;
    using ApplyCallback = std::function<void(InputRebindingOperation&, const std::string& path)>;

    InputRebindingOperation(InputSystem& system, InputAction& action, int bindingIndex);

    // A candidate matching this path ("<Keyboard>/escape") cancels instead of binding.
    InputRebindingOperation& WithCancelingThrough(std::string path);
    // Replaces the default apply (an override on the binding); receives the chosen path.
    InputRebindingOperation& OnApplyBinding(ApplyCallback callback);
    InputRebindingOperation& OnCancel(Callback callback);
    InputRebindingOperation& OnComplete(Callback callback);

    // Refused (canceled at once, with a log line) when the binding index is missing, names a
    // composite head, or lies outside the asset's binding mask.
    void Start();
    void Cancel();
    // Stops without further callbacks.
    void Dispose();

    InputAction& Action() const { return action_; }
    int BindingIndex() const { return bindingIndex_; }
    bool IsStarted() const { return started_; }
    bool IsCompleted() const { return completed_; }
    bool IsCanceled() const { return canceled_; }
    bool IsDisposed() const { return disposed_; }
    // The chosen control's path once one was chosen.
    const std::string& SelectedPath() const { return selected_; }

private:
    friend class InputSystem;
    bool IsRunning() const { return started_ && !completed_ && !canceled_ && !disposed_; }
    // Called by the system at poll with the poll's first candidate.
    void OnCandidate(const std::string& path, bool matchesCancel);
    // The target binding left the mask or the action's asset went away.
    bool TargetValid() const;

    InputSystem& system_;
    InputAction& action_;
    int bindingIndex_;
    std::string cancelPath_;
    ApplyCallback onApply_;
    Callback onCancel_;
    Callback onComplete_;
    bool started_ = false;
    bool completed_ = false;
    bool canceled_ = false;
    bool disposed_ = false;
    long long startPoll_ = 0;
    std::string selected_;
};

}  // namespace engine
