#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Input/CallbackList.h"
#include "Engine/Input/InputActionContext.h"
#include "Engine/Input/InputBinding.h"
#include "Engine/Input/InputValue.h"

namespace engine {

class InputActionMap;
class InputDevice;
class InputInteraction;

// One action of an action map: its bindings, the value sampled at the last poll and the phase
// its interaction is in. Owned by its map; never moves.
class InputAction {
public:
    using Callback = std::function<void(const InputActionContext&)>;

    InputAction(InputActionMap& map, std::string name, InputActionType type, InputValueKind valueKind,
                std::string interactions, std::vector<InputBinding> bindings);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return name_; }
    InputActionType Type() const { return type_; }
    InputValueKind ValueKind() const { return valueKind_; }
    const std::string& Interactions() const { return interactions_; }
    InputActionMap& Map() const { return map_; }
    const std::vector<InputBinding>& Bindings() const { return bindings_; }

    // Enabling. A disabled action reads zero and false and fires nothing.
    void Enable();
    void Disable();
    bool IsEnabled() const { return enabled_; }

    // Reads: the values sampled at the last poll.
    bool ReadBool() const { return actuation_ >= DefaultPressPoint; }
    float ReadFloat() const { return value_.AsFloat(); }
    Vector2 ReadVector2() const { return value_.AsVector2(); }
    InputValue ReadValue() const { return value_; }
    // None while no control actuates the action.
    std::optional<InputValue> ReadValueBoxed() const;
    bool WasPressedThisFrame() const { return pressedThisFrame_; }
    bool WasReleasedThisFrame() const { return releasedThisFrame_; }
    bool IsHeld() const { return ReadBool(); }
    InputActionPhase Phase() const { return phase_; }
    const std::string& ActiveControlPath() const { return controlPath_; }

    // Listeners; tokens are for Unsubscribe. Changes made inside a notification apply after it.
    int SubscribeStarted(Callback callback);
    int SubscribePerformed(Callback callback);
    int SubscribeCanceled(Callback callback);
    void Unsubscribe(int token);

    // Overrides by binding index. False for an index the action lacks. Reads and display follow at once.
    [[nodiscard]] bool ApplyBindingOverride(int index, std::string path);
    [[nodiscard]] bool RemoveBindingOverride(int index);
    void RemoveAllBindingOverrides();

    // Whether the binding responds under the asset's binding mask; a composite head responds when
    // one of its parts does. False for an index the action lacks.
    bool IsBindingInMask(int index) const;
    // "Left Shift", "W/A/S/D" for a composite head, "Hold E" with a hold interaction. None for an
    // index the action lacks; "" for an unbound binding.
    std::optional<std::string> BindingDisplayString(int index) const;

    // Used by the input system at poll, and at once after an override or mask change.
    void Update(const std::vector<const InputDevice*>& devices, double time);
    void Refresh();

private:
    struct Sample {
        bool any = false;
        float actuation = 0;
        InputValue value;
        std::string controlPath;
        int bindingIndex = -1;
    };
    struct Interaction;

    Sample Evaluate(const std::vector<const InputDevice*>& devices) const;
    Sample EvaluatePlain(const InputBinding& binding, const std::vector<const InputDevice*>& devices) const;
    Sample EvaluateComposite(int head, const std::vector<const InputDevice*>& devices) const;
    bool PassesMask(const InputBinding& binding) const;
    Interaction& InteractionFor(int bindingIndex);
    void RunInteraction(const Sample& sample, double time, bool valueChanged);
    void Fire(InputActionPhase phase, double time);
    void ResetState();
    InputValue Shape(const Sample& sample) const;

    InputActionMap& map_;
    std::string name_;
    InputActionType type_;
    InputValueKind valueKind_;
    std::string interactions_;
    std::vector<InputBinding> bindings_;

    bool enabled_ = false;
    bool awaitRelease_ = false;  // a button held when the action was enabled waits for its release
    float actuation_ = 0;
    InputValue value_;
    std::string controlPath_;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    InputActionPhase phase_ = InputActionPhase::Waiting;
    int drivingBinding_ = -1;
    double holdStart_ = 0;
    std::vector<std::unique_ptr<Interaction>> interactionsByBinding_;  // lazily resolved, index -1 at the end

    CallbackList<const InputActionContext&> started_;
    CallbackList<const InputActionContext&> performed_;
    CallbackList<const InputActionContext&> canceled_;
};

}  // namespace engine
