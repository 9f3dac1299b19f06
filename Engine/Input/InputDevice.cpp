/*
 * Holds the controls of one device as pairs of current and previous values and answers reads, held
 * tests and press or release edges from them. The constructor declares the controls for the device
 * class; after that the set is fixed. Each frame BeginFrame must run before Set, because it saves
 * the old values that the edge tests compare against. Some controls are not stored but derived on
 * demand: "anyKey", a pad's "dpad" vector, and directions or axes of a stick or vector such as
 * "leftStick/up". ReadAt resolves both sorts, and the public queries are built on it.
 */
#include "Engine/Input/InputDevice.h"

#include <algorithm>

#include "Engine/Input/InputControlNames.h"

namespace engine {

namespace {

enum class Sub { None, Up, Down, Left, Right, X, Y };

Sub ParseSub(std::string_view s) {
    if (s == "up") return Sub::Up;
    if (s == "down") return Sub::Down;
    if (s == "left") return Sub::Left;
    if (s == "right") return Sub::Right;
    if (s == "x") return Sub::X;
    if (s == "y") return Sub::Y;
    return Sub::None;
}

// Directions give only the half of the axis they name, never a negative number, while X and Y keep
// the sign. For (-0.6, 0.8), Left is 0.6, Right is 0, Up is 0.8 and X is -0.6.
float Component(Vector2 v, Sub sub) {
    switch (sub) {
        case Sub::Up: return std::max(0.0f, v.y);
        case Sub::Down: return std::max(0.0f, -v.y);
        case Sub::Left: return std::max(0.0f, -v.x);
        case Sub::Right: return std::max(0.0f, v.x);
        case Sub::X: return v.x;
        case Sub::Y: return v.y;
        case Sub::None: break;
    }
    return 0;
}

}  // namespace

InputDevice::InputDevice(int id, InputDeviceClass deviceClass, std::string name, XInputSubType subType)
    : id_(id), class_(deviceClass), name_(std::move(name)), subType_(subType) {
    switch (class_) {
        case InputDeviceClass::Keyboard:
            for (const auto& key : InputControlNames::KeyboardKeys()) AddControl(key, Shape::Button);
            heldSet_ = InputControlNames::KeyboardKeys();
            break;
        case InputDeviceClass::Mouse:
            for (const char* b : {"leftButton", "rightButton", "middleButton"}) AddControl(b, Shape::Button);
            AddControl("position", Shape::Vector);
            AddControl("delta", Shape::Vector, true);
            AddControl("scroll", Shape::Vector, true);
            heldSet_ = {"leftButton", "rightButton", "middleButton"};
            break;
        case InputDeviceClass::Touchscreen:
            AddControl("press", Shape::Button);
            AddControl("position", Shape::Vector);
            AddControl("delta", Shape::Vector, true);
            heldSet_ = {"press"};
            break;
        case InputDeviceClass::Gamepad:
        case InputDeviceClass::DualShockGamepad:
        case InputDeviceClass::XInputController:
            for (const auto& b : InputControlNames::GamepadButtons()) {
                // Shape matters for grouping and for how values are stored: an axis is handled as
                // a scalar like a button, and both are listed as button-like.
                AddControl(b, b == "leftTrigger" || b == "rightTrigger" ? Shape::Axis : Shape::Button);
            }
            AddControl("leftStick", Shape::Stick);
            AddControl("rightStick", Shape::Stick);
            heldSet_ = InputControlNames::GamepadButtons();
            if (class_ == InputDeviceClass::DualShockGamepad) {
                AddControl("touchpadButton", Shape::Button);
                heldSet_.push_back("touchpadButton");
            }
            break;
    }
}

void InputDevice::AddControl(std::string name, Shape shape, bool resetEachFrame) {
    // The current size is the index the new control will get, so this must come before the
    // push_back. The name is copied into the lists first because the last line moves it away.
    index_.emplace(name, controls_.size());
    if (shape == Shape::Button || shape == Shape::Axis) buttonLike_.push_back(name);
    if (shape == Shape::Stick) {
        // Stick directions are listed for press detection but get no stored control; reading them
        // goes through the derived path in ReadAt.
        for (const char* sub : {"/up", "/down", "/left", "/right"}) buttonLike_.push_back(name + sub);
    }
    const bool vector = shape == Shape::Stick || shape == Shape::Vector;
    const InputValue zero = vector ? InputValue::Vector({}) : InputValue::Scalar(0);
    controls_.push_back({std::move(name), shape, zero, zero, resetEachFrame});
}

const std::string& InputDevice::ClassName() const {
    static const std::string names[] = {"Keyboard", "Mouse", "Gamepad", "DualShockGamepad", "XInputController", "Touchscreen"};
    // The array is indexed by the enum value, so its order must follow InputDeviceClass. A new
    // class needs its name at the same position.
    return names[static_cast<int>(class_)];
}

bool InputDevice::IsGamepad() const {
    return class_ == InputDeviceClass::Gamepad || class_ == InputDeviceClass::DualShockGamepad ||
           class_ == InputDeviceClass::XInputController;
}

bool InputDevice::MatchesLayout(std::string_view layout) const {
    if (layout == "Gamepad") return IsGamepad();
    return layout == ClassName();
}

const InputDevice::Control* InputDevice::Find(std::string_view name) const {
    // The index stores positions, not pointers, so it stays correct while controls_ grows during
    // construction.
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &controls_[it->second];
}

InputDevice::Control* InputDevice::Find(std::string_view name) {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &controls_[it->second];
}

// Asking ReadAt instead of the index makes derived controls count as present, and the answer does
// not depend on whether the device is active.
bool InputDevice::HasControl(std::string_view control) const { return ReadAt(control, false).has_value(); }

std::optional<InputValue> InputDevice::ReadAt(std::string_view control, bool previous) const {
    // Stored controls come first, so "dpad/up" is found here as a button of its own and never
    // reaches the slash handling below.
    if (const Control* c = Find(control)) return previous ? c->previous : c->current;
    if (class_ == InputDeviceClass::Keyboard && control == "anyKey") {
        for (const auto& c : controls_) {
            if ((previous ? c.previous : c.current).Actuation() >= DefaultPressPoint) return InputValue::Scalar(1);
        }
        return InputValue::Scalar(0);
    }
    if (IsGamepad() && control == "dpad") {
        // The dereference relies on every gamepad class declaring all four dpad buttons. Opposite
        // directions cancel: right and left both at 1 give x = 0.
        auto part = [&](const char* name) { return ReadAt(name, previous)->scalar; };
        return InputValue::Vector({part("dpad/right") - part("dpad/left"), part("dpad/up") - part("dpad/down")});
    }
    const size_t slash = control.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const Control* base = Find(control.substr(0, slash));
    const Sub sub = ParseSub(control.substr(slash + 1));
    // Only two-axis controls have parts, so a path such as "buttonSouth/up" yields nothing instead
    // of zero.
    if (!base || sub == Sub::None || !(base->shape == Shape::Stick || base->shape == Shape::Vector)) return std::nullopt;
    return InputValue::Scalar(Component((previous ? base->previous : base->current).vector, sub));
}

std::optional<InputValue> InputDevice::Read(std::string_view control) const {
    if (!IsActive()) {
        // A disconnected or disabled device still knows its controls but reads rest values.
        auto v = ReadAt(control, false);
        if (v) *v = v->isVector ? InputValue::Vector({}) : InputValue::Scalar(0);
        return v;
    }
    return ReadAt(control, false);
}

float InputDevice::Actuation(std::string_view control) const {
    const auto v = Read(control);
    return v ? v->Actuation() : 0.0f;
}

bool InputDevice::WasPressedThisFrame(std::string_view control) const {
    // ReadAt returns stored values even for an inactive device, so the edge tests need this check
    // themselves; Read does it for the others.
    if (!IsActive()) return false;
    const auto now = ReadAt(control, false);
    const auto before = ReadAt(control, true);
    // Whether a control exists does not depend on the frame asked for, so once now has a value,
    // before has one too.
    return now && now->Actuation() >= DefaultPressPoint && before->Actuation() < DefaultPressPoint;
}

bool InputDevice::WasReleasedThisFrame(std::string_view control) const {
    if (!IsActive()) return false;
    const auto now = ReadAt(control, false);
    const auto before = ReadAt(control, true);
    return now && now->Actuation() < DefaultPressPoint && before->Actuation() >= DefaultPressPoint;
}

bool InputDevice::AnyButtonHeld() const {
    // IsHeld goes through Read, so an inactive device is judged by its rest values.
    return std::any_of(heldSet_.begin(), heldSet_.end(), [this](const std::string& c) { return IsHeld(c); });
}

bool InputDevice::AnyButtonPressedThisFrame() const {
    return std::any_of(buttonLike_.begin(), buttonLike_.end(),
                       [this](const std::string& c) { return WasPressedThisFrame(c); });
}

void InputDevice::BeginFrame() {
    for (auto& c : controls_) {
        // The copy must precede the reset, or last frame's movement would be lost from previous.
        // Controls without the reset flag keep their value until Set or ClearValues changes it, so
        // a held key needs no new sample.
        c.previous = c.current;
        if (c.resetEachFrame) c.current = InputValue::Vector({});
    }
}

void InputDevice::ClearValues() {
    for (auto& c : controls_) {
        // Only current is cleared. Since previous stays, a control held last frame can still
        // report a release this frame while the device is active.
        c.current = c.current.isVector ? InputValue::Vector({}) : InputValue::Scalar(0);
    }
}

bool InputDevice::Set(std::string_view control, InputValue value) {
    if (Control* c = Find(control)) {
        const bool vector = c->shape == Shape::Stick || c->shape == Shape::Vector;
        if (vector != value.isVector) {
            if (vector) return false;  // a stick needs both axes
            // A vector sent to a button or axis is reduced to its actuation and then clamped
            // below. The reverse is refused, as one number cannot fill two axes.
            value = InputValue::Scalar(value.Actuation());
        }
        if (!vector) value.scalar = std::clamp(value.scalar, 0.0f, 1.0f);
        c->current = value;
        return true;
    }
    if (IsGamepad() && control == "dpad" && value.isVector) {
        // The vector becomes four on/off buttons by sign alone: (0.3, -1) sets right and down to
        // 1, up and left to 0, so "dpad" then reads (1, -1). Writing all four also releases
        // directions no longer held.
        auto put = [this](const char* name, float v) { Find(name)->current = InputValue::Scalar(v > 0 ? 1.0f : 0.0f); };
        put("dpad/up", value.vector.y);
        put("dpad/down", -value.vector.y);
        put("dpad/right", value.vector.x);
        put("dpad/left", -value.vector.x);
        return true;
    }
    const size_t slash = control.rfind('/');
    // What remains can only be one part of a stick or vector, which takes a scalar.
    if (slash == std::string_view::npos || value.isVector) return false;
    Control* base = Find(control.substr(0, slash));
    const Sub sub = ParseSub(control.substr(slash + 1));
    if (!base || sub == Sub::None || !(base->shape == Shape::Stick || base->shape == Shape::Vector)) return false;
    // The write goes straight into the stored vector and changes one component, leaving the other
    // as it was. Up and down share y, and left and right share x, so the later write replaces the
    // earlier: "leftStick/down" at 0.5 stores y = -0.5.
    Vector2& v = base->current.vector;
    switch (sub) {
        case Sub::Up: v.y = value.scalar; break;
        case Sub::Down: v.y = -value.scalar; break;
        case Sub::Left: v.x = -value.scalar; break;
        case Sub::Right: v.x = value.scalar; break;
        case Sub::X: v.x = value.scalar; break;
        case Sub::Y: v.y = value.scalar; break;
        case Sub::None: break;
    }
    return true;
}

}  // namespace engine
