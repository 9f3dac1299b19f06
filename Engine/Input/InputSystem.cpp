/*
 * Queues device and control changes and applies them in Poll, which then drives everything that
 * depends on input. Apply alters the devices and collects notices, RebuildActive lists the usable
 * devices, and listeners, rebindings and assets then work from the same values. devices_ owns the
 * devices while active_ holds plain pointers to them, so active_ has to be rebuilt after devices
 * change. Assets are not owned: system and asset point at each other, and Unregister, Reset and
 * the destructor clear the asset's pointer.
 */
#include "Engine/Input/InputSystem.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputActionAsset.h"
#include "Engine/Input/InputActionMap.h"
#include "Engine/Input/InputControlNames.h"

namespace engine {

// One record serves all queued changes, and kind decides which fields Apply reads. kind and
// deviceId must stay first, because the short calls build a record as {kind, id}.
struct InputSystem::Injection {
    enum class Kind { Add, Remove, Disconnect, Reconnect, Enable, Disable, Notice, ControlById, ControlByPath };
    Kind kind;
    int deviceId = 0;
    int delay = 0;  // polls to wait before applying
    InputDeviceClass deviceClass = InputDeviceClass::Keyboard;
    XInputSubType subType = XInputSubType::Gamepad;
    std::string text{};  // device name, control or path
    InputValue value{};
    InputDeviceChange change = InputDeviceChange::Added;
};

// Defined here, like the destructor, because queue_ holds Injection, which the header only
// declares.
InputSystem::InputSystem() = default;

InputSystem::~InputSystem() {
    // No asset may keep a pointer to a destroyed system.
    for (InputActionAsset* asset : assets_) asset->system_ = nullptr;
}

void InputSystem::Register(InputActionAsset& asset) {
    // Registering twice with the same system changes nothing, so an asset is not updated twice in
    // a poll. An asset registered elsewhere leaves that system first, which also disposes its
    // rebindings there.
    if (asset.system_ == this) return;
    if (asset.system_) asset.system_->Unregister(asset);
    asset.system_ = this;
    assets_.push_back(&asset);
}

void InputSystem::Unregister(InputActionAsset& asset) {
    if (asset.system_ != this) return;
    asset.system_ = nullptr;
    std::erase(assets_, &asset);
    // Operations on its actions would outlive them.
    for (auto& op : rebindings_) {
        // This reaches through action and map to the asset, so all of them must still be alive
        // when Unregister is called. Dispose runs no callback, and a disposed operation can't be
        // started again.
        if (&op->Action().Map().Asset() == &asset) op->Dispose();
    }
    std::erase_if(rebindings_, [](const auto& op) { return op->IsDisposed(); });
}

std::vector<const InputDevice*> InputSystem::Devices() const {
    std::vector<const InputDevice*> out;
    for (const auto& d : devices_) out.push_back(d.get());
    return out;
}

const InputDevice* InputSystem::FindDevice(int id) const { return Take(id).get(); }

// The returned share keeps a device alive even after Apply erases it from devices_. An unknown id
// gives null, and so does 0, since ids start at 1.
std::shared_ptr<InputDevice> InputSystem::Take(int id) const {
    for (const auto& d : devices_) {
        if (d->Id() == id) return d;
    }
    return nullptr;
}

// Gives the index into current_. A class without its own case falls under kind 2, the one
// CurrentGamepad reads.
int InputSystem::KindOf(const InputDevice& device) {
    switch (device.Class()) {
        case InputDeviceClass::Keyboard: return 0;
        case InputDeviceClass::Mouse: return 1;
        case InputDeviceClass::Touchscreen: return 3;
        default: return 2;
    }
}

const InputDevice* InputSystem::Current(int kind) const {
    const InputDevice* chosen = FindDevice(current_[kind]);
    // The fallback below leaves current_ as it is, so this device is current again once active,
    // unless another of its kind took the place meanwhile.
    if (chosen && chosen->IsActive()) return chosen;
    // The current one went away: fall back to the last one still there.
    for (auto it = devices_.rbegin(); it != devices_.rend(); ++it) {
        if ((*it)->IsActive() && KindOf(**it) == kind) return it->get();
    }
    return nullptr;
}

void InputSystem::MakeCurrent(const InputDevice& device) { current_[KindOf(device)] = device.Id(); }

int InputSystem::AddDevice(InputDeviceClass deviceClass, std::string name, XInputSubType subType) {
    Injection i{Injection::Kind::Add};
    // The id is handed out now, but FindDevice finds nothing under it until the next poll. Later
    // calls with this id queue behind the Add and so meet an existing device.
    i.deviceId = nextDeviceId_++;
    i.deviceClass = deviceClass;
    i.subType = subType;
    i.text = std::move(name);
    queue_.push_back(std::move(i));
    return queue_.back().deviceId;
}

void InputSystem::RemoveDevice(int id) { queue_.push_back({Injection::Kind::Remove, id}); }
void InputSystem::DisconnectDevice(int id) { queue_.push_back({Injection::Kind::Disconnect, id}); }
void InputSystem::ReconnectDevice(int id) { queue_.push_back({Injection::Kind::Reconnect, id}); }
void InputSystem::SetDeviceEnabled(int id, bool enabled) {
    queue_.push_back({enabled ? Injection::Kind::Enable : Injection::Kind::Disable, id});
}

void InputSystem::NotifyDeviceChange(int id, InputDeviceChange change) {
    Injection i{Injection::Kind::Notice, id};
    i.change = change;
    queue_.push_back(std::move(i));
}

// Only the text is stored. The device is looked up when the change is applied, so a path can reach
// a device whose Add is queued ahead of it.
void InputSystem::SetControl(std::string_view path, float value) {
    Injection i{Injection::Kind::ControlByPath};
    i.text = std::string(path);
    i.value = InputValue::Scalar(value);
    queue_.push_back(std::move(i));
}

void InputSystem::SetControl(std::string_view path, Vector2 value) {
    Injection i{Injection::Kind::ControlByPath};
    i.text = std::string(path);
    i.value = InputValue::Vector(value);
    queue_.push_back(std::move(i));
}

void InputSystem::SetControl(int deviceId, std::string_view control, InputValue value) {
    Injection i{Injection::Kind::ControlById, deviceId};
    i.text = std::string(control);
    i.value = value;
    queue_.push_back(std::move(i));
}

void InputSystem::Tap(std::string_view path, int frames) {
    SetControl(path, 1.0f);
    SetControl(path, 0.0f);
    // With frames 3, the next three polls lower the delay to 2, 1 and 0, and the fourth applies
    // the release, three polls after the press. The minimum of 1 keeps press and release out of
    // the same poll.
    queue_.back().delay = std::max(1, frames);
}

void InputSystem::OnScreenWrite(std::string_view path, Vector2 value) {
    std::string layout, control;
    if (!InputControlNames::Split(path, layout, control) || layout != "Gamepad") {
        LogError("Input", "on-screen control path '" + std::string(path) + "' is not a gamepad path");
        return;
    }
    // The write below can use the new id at once, as it is queued after the Add.
    if (virtualGamepad_ == 0) virtualGamepad_ = AddDevice(InputDeviceClass::Gamepad, "OnScreenGamepad");
    // A direction of a stick takes the length; the whole stick takes the vector.
    const bool vectorControl = control == "leftStick" || control == "rightStick" || control == "dpad";
    // For a scalar control, (0.6, 0.8) is written as its length, 1.
    SetControl(virtualGamepad_, control, vectorControl ? InputValue::Vector(value) : InputValue::Scalar(value.Magnitude()));
}

// A button receives the length of (1, 0), which is 1, while a whole stick or dpad would receive
// the vector itself.
void InputSystem::OnScreenPress(std::string_view path) { OnScreenWrite(path, {1, 0}); }
void InputSystem::OnScreenRelease(std::string_view path) { OnScreenWrite(path, {0, 0}); }

InputDevice* InputSystem::Resolve(std::string_view layout) {
    for (int kind = 0; kind < 4; ++kind) {
        const InputDevice* current = Current(kind);
        if (current && current->MatchesLayout(layout)) return const_cast<InputDevice*>(current);
    }
    for (auto& d : devices_) {
        if (d->IsActive() && d->MatchesLayout(layout)) return d.get();
    }
    return nullptr;
}

void InputSystem::ApplyControl(InputDevice& device, std::string_view control, InputValue value, std::string_view source) {
    if (!device.Set(control, value)) {
        LogError("Input", "cannot set '" + std::string(source) + "' on " + device.ClassName() + ": no such control, or a value of the wrong shape");
        return;
    }
    // A rejected value returns before this, so it does not change which device is current.
    MakeCurrent(device);
}

void InputSystem::Apply(const Injection& i) {
    using Kind = Injection::Kind;
    // Add and ControlByPath are handled before the lookup by id: the first has no device yet, and
    // the second names a path instead.
    if (i.kind == Kind::Add) {
        auto device = std::make_shared<InputDevice>(i.deviceId, i.deviceClass, i.text, i.subType);
        devices_.push_back(device);
        MakeCurrent(*device);
        notices_.push_back({device, InputDeviceChange::Added});
        return;
    }
    if (i.kind == Kind::ControlByPath) {
        std::string layout, control;
        InputDevice* device = InputControlNames::Split(i.text, layout, control) ? Resolve(layout) : nullptr;
        if (!device) {
            LogWarning("Input", "no device for '" + i.text + "'");
            return;
        }
        ApplyControl(*device, control, i.value, i.text);
        return;
    }
    std::shared_ptr<InputDevice> device = Take(i.deviceId);
    if (!device) {
        LogWarning("Input", "no device with id " + std::to_string(i.deviceId));
        return;
    }
    switch (i.kind) {
        case Kind::Remove:
            // Clearing comes before the notice, so listeners see the device without its old
            // values. The local pointer and the notice keep it alive after the erase.
            device->ClearValues();
            std::erase(devices_, device);
            notices_.push_back({device, InputDeviceChange::Removed});
            break;
        case Kind::Disconnect:
            device->ClearValues();
            device->SetConnected(false);
            notices_.push_back({device, InputDeviceChange::Disconnected});
            break;
        case Kind::Reconnect:
            device->SetConnected(true);
            // Reconnecting makes the device current again; enabling one does not.
            MakeCurrent(*device);
            notices_.push_back({device, InputDeviceChange::Reconnected});
            break;
        case Kind::Enable:
            device->SetEnabled(true);
            notices_.push_back({device, InputDeviceChange::Enabled});
            break;
        case Kind::Disable:
            device->ClearValues();
            device->SetEnabled(false);
            notices_.push_back({device, InputDeviceChange::Disabled});
            break;
        case Kind::Notice:
            if (i.change == InputDeviceChange::Reset) device->ClearValues();
            notices_.push_back({device, i.change});
            break;
        case Kind::ControlById: ApplyControl(*device, i.text, i.value, i.text); break;
        case Kind::Add:
        case Kind::ControlByPath: break;
    }
}

void InputSystem::RebuildActive() {
    active_.clear();
    for (const auto& d : devices_) {
        if (d->IsActive()) active_.push_back(d.get());
    }
}

void InputSystem::Poll(double unscaledTime) {
    ++pollCount_;
    time_ = unscaledTime;
    // A new frame is opened on the devices before queued changes are applied, so that presses
    // found below belong to this poll.
    for (auto& d : devices_) d->BeginFrame();

    std::vector<Injection> due;
    std::vector<Injection> later;
    for (auto& i : queue_) {
        // Delayed entries keep their order and stay ahead of calls made after this poll, so an
        // older release is applied before a newer press.
        if (i.delay > 0) {
            --i.delay;
            later.push_back(std::move(i));
        } else {
            due.push_back(std::move(i));
        }
    }
    queue_ = std::move(later);
    for (const auto& i : due) Apply(i);
    RebuildActive();

    anyPressed_ = std::any_of(active_.begin(), active_.end(), [](const InputDevice* d) { return d->AnyButtonPressedThisFrame(); });

    // Each notice holds a share of its device, so a removed device can still be passed to
    // listeners.
    std::vector<Notice> notices = std::move(notices_);
    notices_.clear();
    for (const auto& n : notices) deviceListeners_.Invoke(*n.device, n.change);

    RunRebindings();

    // A copy: a callback may register or drop assets.
    const std::vector<InputActionAsset*> assets = assets_;
    for (InputActionAsset* asset : assets) {
        // An asset dropped by an earlier callback may already be destroyed, so it is looked up
        // before use. One registered during this loop waits for the next poll.
        if (std::find(assets_.begin(), assets_.end(), asset) != assets_.end()) asset->Update(active_, time_);
    }
}

void InputSystem::AddRebinding(std::shared_ptr<InputRebindingOperation> operation) {
    rebindings_.push_back(std::move(operation));
}

void InputSystem::RunRebindings() {
    // Works on a copy, since callbacks may start operations or unregister assets, which changes
    // rebindings_.
    const auto operations = rebindings_;
    for (const auto& op : operations) {
        // An operation started between polls 5 and 6 has startPoll_ 5 and is served in poll 6. One
        // started by a listener during poll 6 waits for poll 7, so the press that led to it is not
        // taken as its candidate. IsRunning comes first because a disposed operation's action may
        // be gone.
        if (!op->IsRunning() || op->startPoll_ >= pollCount_) continue;
        if (!op->TargetValid()) {
            LogWarning("Input", "rebinding of '" + op->Action().Name() + "' canceled: its binding left the binding mask");
            op->Cancel();
            continue;
        }
        for (const InputDevice* device : active_) {
            const auto& controls = device->ButtonLikeControls();
            const auto hit = std::find_if(controls.begin(), controls.end(),
                                          [device](const std::string& c) { return device->WasPressedThisFrame(c); });
            if (hit == controls.end()) continue;
            std::string layout, control;
            // Only the first pressed control of the first device with a press is compared, so a
            // cancel key pressed in the same poll but found later does not cancel.
            const bool cancel = InputControlNames::Split(op->cancelPath_, layout, control) &&
                                device->MatchesLayout(layout) && control == *hit;
            op->OnCandidate("<" + device->ClassName() + ">/" + *hit, cancel);
            break;
        }
    }
    // Also drops operations canceled or disposed between polls. Those started by a callback above
    // are running and stay.
    std::erase_if(rebindings_, [](const auto& op) { return !op->IsRunning(); });
}

std::shared_ptr<InputRebindingOperation> InputSystem::PerformInteractiveRebinding(InputAction& action, int bindingIndex) {
    // Nothing is listed until Start, so an operation that is never started lives only as long as
    // the caller's reference. Start needs this shared ownership for shared_from_this.
    return std::make_shared<InputRebindingOperation>(*this, action, bindingIndex);
}

bool InputSystem::GetButton(std::string_view name) const {
    if (name == "Fire2") return GetMouseButton(1);
    LogErrorRateLimited("InputSystem.button." + std::string(name), "Input", "unknown button '" + std::string(name) + "'");
    return false;
}

bool InputSystem::GetMouseButton(int button) const {
    if (phone_) return false;
    const InputDevice* mouse = CurrentMouse();
    static const char* names[] = {"leftButton", "rightButton", "middleButton"};
    // The range test guards the array: an index outside 0 to 2 answers false, as does having no
    // active mouse.
    return mouse && button >= 0 && button < 3 && mouse->IsHeld(names[button]);
}

bool InputSystem::GetKey(KeyCode key) const {
    // All active keyboards are asked, not just the current one. A key with no control name answers
    // false.
    const std::string control = KeyCodeControl(key);
    return std::any_of(active_.begin(), active_.end(), [&](const InputDevice* d) {
        return !control.empty() && d->Class() == InputDeviceClass::Keyboard && d->IsHeld(control);
    });
}

bool InputSystem::GetKeyDown(KeyCode key) const {
    const std::string control = KeyCodeControl(key);
    return std::any_of(active_.begin(), active_.end(), [&](const InputDevice* d) {
        return !control.empty() && d->Class() == InputDeviceClass::Keyboard && d->WasPressedThisFrame(control);
    });
}

void InputSystem::Reset() {
    for (InputActionAsset* asset : assets_) asset->system_ = nullptr;
    assets_.clear();
    // Callers may still hold these operations; disposing them stops further callbacks.
    for (auto& op : rebindings_) op->Dispose();
    rebindings_.clear();
    devices_.clear();
    active_.clear();
    queue_.clear();
    notices_.clear();
    deviceListeners_.Clear();
    // nextDeviceId_ is not set back, so an id from before the reset never matches a device added
    // later.
    for (int& c : current_) c = 0;
    virtualGamepad_ = 0;
    anyPressed_ = false;
    phone_ = false;
}

// Built on the first call and shared by all callers.
InputSystem& Input() {
    static InputSystem system;
    return system;
}

}  // namespace engine
