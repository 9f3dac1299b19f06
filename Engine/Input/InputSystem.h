#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Input/CallbackList.h"
#include "Engine/Input/InputDevice.h"
#include "Engine/Input/InputRebindingOperation.h"
#include "Engine/Input/KeyCode.h"

namespace engine {

class InputAction;
class InputActionAsset;

enum class InputDeviceChange {
    Added,
    Removed,
    Disconnected,
    Reconnected,
    Enabled,
    Disabled,
    UsageChanged,
    ConfigurationChanged,
    Reset,
    Destroyed,
};

// The devices, their sampling and everything driven from it: registered action assets,
// device-change notices and rebinding operations. The frame loop calls Poll once per frame in its
// input stage; device values then hold for the whole frame. Everything fed in from outside (the
// window and touch layer, the test host, on-screen controls) is queued and applied at the next
// Poll, in call order.
class InputSystem {
public:
    using DeviceChangeListener = std::function<void(const InputDevice&, InputDeviceChange)>;

    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Samples devices, then delivers device-change notices, then runs rebinding operations, then
    // updates the registered assets (firing action callbacks). `unscaledTime` in seconds.
    void Poll(double unscaledTime);
    long long PollCount() const { return pollCount_; }
    double Time() const { return time_; }

    // Registered assets are updated at each poll. An asset unregisters itself when destroyed.
    void Register(InputActionAsset& asset);
    void Unregister(InputActionAsset& asset);

    // Devices, in the order they were added.
    std::vector<const InputDevice*> Devices() const;
    // Connected and enabled devices, as bindings see them.
    const std::vector<const InputDevice*>& ActiveDevices() const { return active_; }
    const InputDevice* FindDevice(int id) const;
    // The last added or used device of each kind, or none.
    const InputDevice* CurrentKeyboard() const { return Current(0); }
    const InputDevice* CurrentMouse() const { return Current(1); }
    const InputDevice* CurrentGamepad() const { return Current(2); }
    const InputDevice* CurrentTouchscreen() const { return Current(3); }
    // A button-like control of an active device crossed the press point at the last poll.
    bool AnyControlPressedThisFrame() const { return anyPressed_; }

    int AddDeviceChangeListener(DeviceChangeListener listener) { return deviceListeners_.Add(std::move(listener)); }
    void RemoveDeviceChangeListener(int token) { deviceListeners_.Remove(token); }

    // Injection, applied at the next poll. AddDevice answers the new device's id at once.
    int AddDevice(InputDeviceClass deviceClass, std::string name = {}, XInputSubType subType = XInputSubType::Gamepad);
    void RemoveDevice(int id);
    void DisconnectDevice(int id);
    void ReconnectDevice(int id);
    void SetDeviceEnabled(int id, bool enabled);
    // The other notices (usage or configuration changed, reset, destroyed); a reset also clears
    // the device's values.
    void NotifyDeviceChange(int id, InputDeviceChange change);
    // "<Gamepad>/buttonSouth": goes to the current device of that layout, else the first matching one.
    void SetControl(std::string_view path, float value);
    void SetControl(std::string_view path, Vector2 value);
    void SetControl(int deviceId, std::string_view control, InputValue value);
    void Press(std::string_view path) { SetControl(path, 1.0f); }
    void Release(std::string_view path) { SetControl(path, 0.0f); }
    // Pressed at the next poll and released `frames` polls later.
    void Tap(std::string_view path, int frames = 1);

    // On-screen sticks and buttons feed one virtual gamepad (class Gamepad), created on first use.
    // Only gamepad paths are accepted ("<Gamepad>/leftStick").
    void OnScreenWrite(std::string_view path, Vector2 value);
    void OnScreenPress(std::string_view path);
    void OnScreenRelease(std::string_view path);

    // Interactive rebinding of one binding; configure, then Start().
    std::shared_ptr<InputRebindingOperation> PerformInteractiveRebinding(InputAction& action, int bindingIndex);

    // Direct reads. On a phone the mouse reads (the named buttons and mouse buttons) answer false.
    void SetPhonePlatform(bool phone) { phone_ = phone; }
    bool IsPhonePlatform() const { return phone_; }
    // "Fire2" is the mouse's right button. Other names log an error and answer false.
    bool GetButton(std::string_view name) const;
    // 0 left, 1 right, 2 middle.
    bool GetMouseButton(int button) const;
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;

    // Back to no devices, no assets, nothing queued (the test host between tests).
    void Reset();

private:
    friend class InputRebindingOperation;
    struct Injection;
    struct Notice {
        std::shared_ptr<InputDevice> device;
        InputDeviceChange change;
    };

    void AddRebinding(std::shared_ptr<InputRebindingOperation> operation);
    void Apply(const Injection& injection);
    void ApplyControl(InputDevice& device, std::string_view control, InputValue value, std::string_view source);
    InputDevice* Resolve(std::string_view layout);
    std::shared_ptr<InputDevice> Take(int id) const;
    const InputDevice* Current(int kind) const;
    void MakeCurrent(const InputDevice& device);
    void RunRebindings();
    void RebuildActive();
    static int KindOf(const InputDevice& device);

    std::vector<std::shared_ptr<InputDevice>> devices_;
    std::vector<const InputDevice*> active_;
    std::vector<InputActionAsset*> assets_;
    std::vector<std::shared_ptr<InputRebindingOperation>> rebindings_;
    std::vector<Injection> queue_;
    std::vector<Notice> notices_;
    CallbackList<const InputDevice&, InputDeviceChange> deviceListeners_;
    int current_[4] = {0, 0, 0, 0};  // device ids by kind; 0 for none
    int nextDeviceId_ = 1;
    int virtualGamepad_ = 0;
    long long pollCount_ = 0;
    double time_ = 0;
    bool anyPressed_ = false;
    bool phone_ = false;
};

// The process's input system, polled by the frame loop.
InputSystem& Input();

}  // namespace engine
