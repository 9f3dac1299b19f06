#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Input/InputValue.h"

namespace engine {

enum class InputDeviceClass { Keyboard, Mouse, Gamepad, DualShockGamepad, XInputController, Touchscreen };
// Kind of an XInput controller; only Gamepad is a plain pad.
enum class XInputSubType { Unknown, Gamepad, Wheel, ArcadeStick, FlightStick, DancePad, Guitar, DrumKit };

// One virtual device and its controls. Values change only when the input system samples at poll,
// so they hold for the whole frame. Controls are addressed by their path below the device
// ("buttonSouth", "leftStick/up", "dpad", "e").
class InputDevice {
public:
    InputDevice(int id, InputDeviceClass deviceClass, std::string name, XInputSubType subType = XInputSubType::Gamepad);

    int Id() const { return id_; }
    InputDeviceClass Class() const { return class_; }
    // "Keyboard", "Mouse", "Gamepad", "DualShockGamepad", "XInputController", "Touchscreen".
    const std::string& ClassName() const;
    const std::string& Name() const { return name_; }
    XInputSubType SubType() const { return subType_; }
    bool IsGamepad() const;
    bool IsConnected() const { return connected_; }
    bool IsEnabled() const { return enabled_; }
    // Connected and enabled: only such a device feeds bindings.
    bool IsActive() const { return connected_ && enabled_; }

    // "<Gamepad>" matches every gamepad class; other layouts only their own class.
    bool MatchesLayout(std::string_view layout) const;
    bool HasControl(std::string_view control) const;

    // None for a control this device lacks.
    std::optional<InputValue> Read(std::string_view control) const;
    float Actuation(std::string_view control) const;
    bool IsHeld(std::string_view control) const { return Actuation(control) >= DefaultPressPoint; }
    bool WasPressedThisFrame(std::string_view control) const;
    bool WasReleasedThisFrame(std::string_view control) const;

    // Keyboard: any key; mouse: a button; gamepad: a button of the gamepad button set; touch: press.
    bool AnyButtonHeld() const;
    bool AnyButtonPressedThisFrame() const;
    // Button-like controls (keys, buttons, triggers, stick directions) in declaration order;
    // pointer position, deltas and scroll are not among them.
    const std::vector<std::string>& ButtonLikeControls() const { return buttonLike_; }

    // Sampling, used by the input system at poll.
    void BeginFrame();
    [[nodiscard]] bool Set(std::string_view control, InputValue value);
    void ClearValues();
    void SetConnected(bool connected) { connected_ = connected; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

private:
    enum class Shape { Button, Axis, Stick, Vector };
    struct Control {
        std::string name;
        Shape shape;
        InputValue current;
        InputValue previous;
        bool resetEachFrame = false;  // deltas and scroll
    };

    void AddControl(std::string name, Shape shape, bool resetEachFrame = false);
    std::optional<InputValue> ReadAt(std::string_view control, bool previous) const;
    const Control* Find(std::string_view name) const;
    Control* Find(std::string_view name);

    int id_;
    InputDeviceClass class_;
    std::string name_;
    XInputSubType subType_;
    bool connected_ = true;
    bool enabled_ = true;
    std::vector<Control> controls_;
    std::map<std::string, size_t, std::less<>> index_;
    std::vector<std::string> buttonLike_;
    std::vector<std::string> heldSet_;  // the controls AnyButtonHeld looks at
};

}  // namespace engine
