#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The fixed vocabulary of control paths: which controls each device class has, how a path
// "<Layout>/control[/sub]" splits, and the display text of a control.
class InputControlNames {
public:
    // Keyboard keys by control name, in a fixed order ("a".."z", "0".."9", "f1".."f12", ...).
    static const std::vector<std::string>& KeyboardKeys();
    // The gamepad buttons a "any button held" test looks at (sticks and triggers excluded).
    static const std::vector<std::string>& GamepadButtons();

    // "<Keyboard>/leftShift" -> layout "Keyboard", control "leftShift". False when the path has no
    // "<...>/" head or no control.
    [[nodiscard]] static bool Split(std::string_view path, std::string& layout, std::string& control);

    // True when the path names a control that a device of its layout has ("<Keyboard>/e",
    // "<Gamepad>/leftStick/up"); false for an unknown layout or control, or a malformed path.
    static bool IsKnownControlPath(std::string_view path);

    // Display text from the fixed table: "<Keyboard>/leftShift" -> "Left Shift",
    // "<Gamepad>/leftStick/up" -> "Left Stick Up". "" and "null" give "". A control the table
    // lacks is shown as written.
    static std::string DisplayName(std::string_view path);
};

}  // namespace engine
