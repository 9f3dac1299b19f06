/*
 * Supplies the key and button names from which devices build their controls, and turns control
 * paths into checks and display text. Both path queries first go through Split, which separates
 * the layout from the control. The validity check then asks a prototype device of that layout, so
 * it follows whatever the device class really offers, while display text comes from a table keyed
 * by the control alone. The lists, the table and the prototypes are function-local statics, built
 * on first use and only read afterwards.
 */
#include "Engine/Input/InputControlNames.h"

#include "Engine/Input/InputDevice.h"

#include <array>
#include <cctype>
#include <map>

namespace engine {

namespace {

// "leftShift" -> "Left Shift", "numpad7" -> "Numpad 7", "f1" -> "F1".
std::string Words(std::string_view name) {
    if (name == "dpad") return "D-Pad";
    // Without this case the digit rule below would put a space in the function keys, giving "F 1".
    // The second character must be a digit, so other names starting with "f" take the normal
    // route.
    if (name.size() >= 2 && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        return "F" + std::string(name.substr(1));
    }
    std::string out;
    bool startWord = true;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        const bool prevDigit = i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1])) != 0;
        // A space goes before each capital and before the first digit of a run only, so a number
        // of several digits stays in one piece. Index 0 is exempt, which keeps keys such as "7"
        // free of a leading space.
        if (i > 0 && (upper || (digit && !prevDigit))) {
            out += ' ';
            startWord = true;
        }
        out += startWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        startWord = false;
    }
    return out;
}

// The key has no layout, so "<Mouse>/position" and "<Touchscreen>/position" share one text. The
// transparent comparator allows lookups by string view or literal without building a string.
const std::map<std::string, std::string, std::less<>>& Table() {
    static const std::map<std::string, std::string, std::less<>> table = [] {
        std::map<std::string, std::string, std::less<>> t;
        auto add = [&t](const std::string& control) {
            std::string text;
            size_t start = 0;
            // Each part between slashes is worded separately and joined with a space: "dpad/up"
            // becomes "D-Pad" and then "D-Pad Up".
            while (start <= control.size()) {
                const size_t slash = control.find('/', start);
                const std::string part = control.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                if (!text.empty()) text += ' ';
                text += Words(part);
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
            t.emplace(control, text);
        };
        // Reusing the device's own key list means a key added there gets its display text without
        // a change here.
        for (const auto& key : InputControlNames::KeyboardKeys()) add(key);
        add("anyKey");
        for (const char* c : {"leftButton", "rightButton", "middleButton", "position", "delta", "scroll", "scroll/up",
                              "scroll/down", "scroll/x", "scroll/y", "delta/x", "delta/y", "position/x", "position/y", "press",
                              "buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "leftShoulder", "rightShoulder",
                              "leftTrigger", "rightTrigger", "leftStickPress", "rightStickPress", "start", "select",
                              "touchpadButton", "dpad", "dpad/up", "dpad/down", "dpad/left", "dpad/right"}) {
            add(c);
        }
        for (const char* stick : {"leftStick", "rightStick"}) {
            add(stick);
            for (const char* sub : {"/up", "/down", "/left", "/right", "/x", "/y"}) add(std::string(stick) + sub);
        }
        return t;
    }();
    return table;
}

}  // namespace

// A keyboard device declares its controls in this order, so the order here is also that of its
// button-like controls.
const std::vector<std::string>& InputControlNames::KeyboardKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (char c = 'a'; c <= 'z'; ++c) k.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) k.emplace_back(1, c);
        for (int i = 1; i <= 12; ++i) k.push_back("f" + std::to_string(i));
        for (const char* name : {"space", "enter", "escape", "tab", "backspace", "capsLock", "leftShift", "rightShift",
                                 "leftCtrl", "rightCtrl", "leftAlt", "rightAlt", "upArrow", "downArrow", "leftArrow",
                                 "rightArrow", "insert", "home", "end", "pageUp", "pageDown", "delete"}) {
            k.emplace_back(name);
        }
        for (int i = 0; i <= 9; ++i) k.push_back("numpad" + std::to_string(i));
        for (const char* name : {"numpadMultiply", "numpadDivide", "numpadMinus", "numpadPlus", "numpadEquals", "numpadEnter",
                                 "numpadPeriod", "semicolon", "leftBracket", "rightBracket", "quote", "comma", "period",
                                 "backslash", "slash", "minus", "equals", "backquote", "contextMenu"}) {
            k.emplace_back(name);
        }
        return k;
    }();
    return keys;
}

// Every gamepad class builds its controls from this list. The device constructor picks out the two
// triggers by name to make them axes, so renaming one here must be matched there.
const std::vector<std::string>& InputControlNames::GamepadButtons() {
    static const std::vector<std::string> buttons = {
        "buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "leftShoulder", "rightShoulder", "leftTrigger",
        "rightTrigger", "leftStickPress", "rightStickPress", "dpad/up", "dpad/down", "dpad/left", "dpad/right",
        "start", "select"};
    return buttons;
}

bool InputControlNames::Split(std::string_view path, std::string& layout, std::string& control) {
    if (path.size() < 4 || path.front() != '<') return false;
    const size_t close = path.find('>');
    // The bounds test comes before path[close + 1] is read. Requiring close to be at least 2
    // rejects an empty layout such as "<>/x"; the next check rejects "<Mouse>/", which has no
    // control. The outputs are written only once all checks have passed.
    if (close == std::string_view::npos || close < 2 || close + 1 >= path.size() || path[close + 1] != '/') return false;
    if (close + 2 >= path.size()) return false;
    layout = std::string(path.substr(1, close - 1));
    control = std::string(path.substr(close + 2));
    return true;
}

bool InputControlNames::IsKnownControlPath(std::string_view path) {
    std::string layout, control;
    if (!Split(path, layout, control)) return false;
    // One device of each layout knows its controls; "<Gamepad>" is the generic pad, whose
    // controls every pad class has.
    static const std::array<InputDevice, 6> prototypes = {
        InputDevice(0, InputDeviceClass::Keyboard, "Keyboard"),
        InputDevice(0, InputDeviceClass::Mouse, "Mouse"),
        InputDevice(0, InputDeviceClass::Gamepad, "Gamepad"),
        InputDevice(0, InputDeviceClass::DualShockGamepad, "DualShockGamepad"),
        InputDevice(0, InputDeviceClass::XInputController, "XInputController"),
        InputDevice(0, InputDeviceClass::Touchscreen, "Touchscreen"),
    };
    // Layouts are compared by exact class name, not with MatchesLayout. So
    // "<DualShockGamepad>/touchpadButton" is known, while "<Gamepad>/touchpadButton" is not,
    // because the generic prototype has no such control.
    for (const InputDevice& device : prototypes)
        if (device.ClassName() == layout) return device.HasControl(control);
    return false;
}

std::string InputControlNames::DisplayName(std::string_view path) {
    if (path.empty() || path == "null") return {};
    std::string layout, control;
    // Text that does not split as a path is returned unchanged. The layout is not checked here, so
    // a known control gets its table text under any layout name.
    if (!Split(path, layout, control)) return std::string(path);
    const auto& table = Table();
    const auto it = table.find(control);
    return it != table.end() ? it->second : control;
}

}  // namespace engine
