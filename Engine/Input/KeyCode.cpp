/*
 * Maps key codes to names and back, and to control names, from one table. The table is built on
 * first use and never changes afterwards, so the lookups share it without locking. Each lookup
 * scans from the front and takes the first match. A code without a row gives an empty string, an
 * unknown name gives nullopt.
 */
#include "Engine/Input/KeyCode.h"

#include <vector>

namespace engine {

namespace {

// The two texts can differ by more than case: Return has the control "enter" and LeftControl has
// "leftCtrl".
struct KeyRow {
    KeyCode code;
    std::string name;
    std::string control;
};

// A function-local static is ready even for callers that run during static initialisation, and C++
// runs the lambda once even when threads race to it.
const std::vector<KeyRow>& Rows() {
    static const std::vector<KeyRow> rows = [] {
        std::vector<KeyRow> r = {
            {KeyCode::None, "None", ""},
            {KeyCode::Backspace, "Backspace", "backspace"},
            {KeyCode::Tab, "Tab", "tab"},
            {KeyCode::Return, "Return", "enter"},
            {KeyCode::Escape, "Escape", "escape"},
            {KeyCode::Space, "Space", "space"},
            {KeyCode::Quote, "Quote", "quote"},
            {KeyCode::Comma, "Comma", "comma"},
            {KeyCode::Minus, "Minus", "minus"},
            {KeyCode::Period, "Period", "period"},
            {KeyCode::Slash, "Slash", "slash"},
            {KeyCode::Semicolon, "Semicolon", "semicolon"},
            {KeyCode::Equals, "Equals", "equals"},
            {KeyCode::LeftBracket, "LeftBracket", "leftBracket"},
            {KeyCode::Backslash, "Backslash", "backslash"},
            {KeyCode::RightBracket, "RightBracket", "rightBracket"},
            {KeyCode::BackQuote, "BackQuote", "backquote"},
            {KeyCode::Delete, "Delete", "delete"},
            {KeyCode::KeypadPeriod, "KeypadPeriod", "numpadPeriod"},
            {KeyCode::KeypadDivide, "KeypadDivide", "numpadDivide"},
            {KeyCode::KeypadMultiply, "KeypadMultiply", "numpadMultiply"},
            {KeyCode::KeypadMinus, "KeypadMinus", "numpadMinus"},
            {KeyCode::KeypadPlus, "KeypadPlus", "numpadPlus"},
            {KeyCode::KeypadEnter, "KeypadEnter", "numpadEnter"},
            {KeyCode::KeypadEquals, "KeypadEquals", "numpadEquals"},
            {KeyCode::UpArrow, "UpArrow", "upArrow"},
            {KeyCode::DownArrow, "DownArrow", "downArrow"},
            {KeyCode::RightArrow, "RightArrow", "rightArrow"},
            {KeyCode::LeftArrow, "LeftArrow", "leftArrow"},
            {KeyCode::Insert, "Insert", "insert"},
            {KeyCode::Home, "Home", "home"},
            {KeyCode::End, "End", "end"},
            {KeyCode::PageUp, "PageUp", "pageUp"},
            {KeyCode::PageDown, "PageDown", "pageDown"},
            {KeyCode::CapsLock, "CapsLock", "capsLock"},
            {KeyCode::RightShift, "RightShift", "rightShift"},
            {KeyCode::LeftShift, "LeftShift", "leftShift"},
            {KeyCode::RightControl, "RightControl", "rightCtrl"},
            {KeyCode::LeftControl, "LeftControl", "leftCtrl"},
            {KeyCode::RightAlt, "RightAlt", "rightAlt"},
            {KeyCode::LeftAlt, "LeftAlt", "leftAlt"},
            {KeyCode::Menu, "Menu", "contextMenu"},
        };
        // Codes are made by adding i to the first enumerator, so Alpha0 to Alpha9 and Keypad0 to
        // Keypad9 must stay consecutive in KeyCode. With i = 3 the rows are Alpha3 with "3" and
        // Keypad3 with "numpad3".
        for (int i = 0; i < 10; ++i) {
            const std::string digit(1, static_cast<char>('0' + i));
            r.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i), "Alpha" + digit, digit});
            r.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + i), "Keypad" + digit, "numpad" + digit});
        }
        // A to Z must be consecutive too; i = 2 gives the name "C" and the control "c".
        for (int i = 0; i < 26; ++i) {
            r.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i), std::string(1, static_cast<char>('A' + i)),
                         std::string(1, static_cast<char>('a' + i))});
        }
        // Key numbers start at 1, so i = 9 gives F10 with "f10".
        for (int i = 0; i < 12; ++i) {
            const std::string n = std::to_string(i + 1);
            r.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i), "F" + n, "f" + n});
        }
        return r;
    }();
    return rows;
}

// The pointer leads into the static table, so it stays valid; null means no row.
const KeyRow* Find(KeyCode code) {
    for (const auto& row : Rows()) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

}  // namespace

std::string KeyCodeName(KeyCode code) {
    const KeyRow* row = Find(code);
    return row ? row->name : std::string();
}

// Case-sensitive. "None" has a row and yields KeyCode::None, which is not the nullopt of an
// unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (const auto& row : Rows()) {
        if (row.name == name) return row.code;
    }
    return std::nullopt;
}

// Empty for KeyCode::None as well as for a code without a row.
std::string KeyCodeControl(KeyCode code) {
    const KeyRow* row = Find(code);
    return row ? row->control : std::string();
}

}  // namespace engine
