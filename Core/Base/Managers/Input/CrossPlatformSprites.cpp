/*
 * Resolves an input binding path to a picture name, and a picture name to a shared sprite.
 * GetSprite reads the device tag before the first slash and passes the path to the getter of that
 * family; a path with another tag is rewritten for the current device's pad family first. Each
 * getter scans a static table that pairs control names with members of its sprite set, and falls
 * back to Keyboard.None when no row matches. SpriteOf then turns the picture name into a sprite
 * from a process-wide cache, and the Reflect methods register the picture fields by name.
 */
#include "Core/Base/Managers/Input/CrossPlatformSprites.h"

#include "Engine/Core/Log.h"
#include "Engine/UI/Sprite.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace Kestrane::Input {

namespace {

// Pairs a control name with a pointer to member instead of a string, so one static table serves
// every instance of the sprite set and reads the pictures it holds at the time of the lookup.
template <typename Set>
using Row = std::pair<const char*, std::string Set::*>;

// Returns a pointer into the given set, so it stays valid only as long as that set does. Null
// means that the prefix or the control did not match; a matching row whose picture is empty still
// returns a non-null pointer, and callers therefore pass on the empty name instead of
// Keyboard.None.
template <typename Set>
const std::string* Lookup(const std::vector<Row<Set>>& table, const Set& set, std::string_view prefix,
                          std::string_view path) {
    // substr clamps its length, so a path shorter than the prefix simply compares unequal. Passing
    // this check also guarantees that the path is long enough for the next substr, which would
    // throw if its start lay past the end.
    if (path.substr(0, prefix.size()) != prefix) return nullptr;
    std::string_view rest = path.substr(prefix.size());
    // The remainder must equal a row in full. "<XInputController>/dpad/up" leaves "dpad/up" and
    // matches, while "leftStick/up" matches nothing, because only "leftStick" itself has a row.
    for (const auto& [control, member] : table)
        if (rest == control) return &(set.*member);
    return nullptr;
}

// Face buttons are keyed by position, not by label: buttonSouth gives Cross and buttonNorth gives
// Triangle. This lets a generic pad path be looked up in either pad table after only its device
// tag is replaced.
const std::vector<Row<CrossPlatformSprites::PS4Sprites>>& DualshockTable() {
    using S = CrossPlatformSprites::PS4Sprites;
    // Built on the first call and shared by all later ones; the function returns a reference, so
    // lookups copy no rows.
    static const std::vector<Row<S>> rows = {
        {"buttonSouth", &S::Cross},
        {"buttonEast", &S::Circle},
        {"buttonWest", &S::Square},
        {"buttonNorth", &S::Triangle},
        {"dpad/up", &S::DpadUp},
        {"dpad/down", &S::DpadDown},
        {"dpad/left", &S::DpadLeft},
        {"dpad/right", &S::DpadRight},
        {"leftStick", &S::LeftStick},
        {"rightStick", &S::RightStick},
        {"leftStickPress", &S::LeftStickPress},
        {"rightStickPress", &S::RightStickPress},
        {"leftShoulder", &S::L1},
        {"rightShoulder", &S::R1},
        {"leftTrigger", &S::L2},
        {"rightTrigger", &S::R2},
        {"start", &S::Options},
        {"select", &S::Share},
        {"touchpadButton", &S::Touchpad},
    };
    return rows;
}

// Uses the same control names as the DualShock table, except that touchpadButton has no row here
// and so ends in Keyboard.None. A control added for both pads needs a row in each table.
const std::vector<Row<CrossPlatformSprites::XboxOneSprites>>& XInputTable() {
    using S = CrossPlatformSprites::XboxOneSprites;
    static const std::vector<Row<S>> rows = {
        {"buttonSouth", &S::A},
        {"buttonEast", &S::B},
        {"buttonWest", &S::X},
        {"buttonNorth", &S::Y},
        {"dpad/up", &S::DpadUp},
        {"dpad/down", &S::DpadDown},
        {"dpad/left", &S::DpadLeft},
        {"dpad/right", &S::DpadRight},
        {"leftStick", &S::LeftStick},
        {"rightStick", &S::RightStick},
        {"leftStickPress", &S::LeftStickPress},
        {"rightStickPress", &S::RightStickPress},
        {"leftShoulder", &S::LB},
        {"rightShoulder", &S::RB},
        {"leftTrigger", &S::LT},
        {"rightTrigger", &S::RT},
        {"start", &S::Menu},
        {"select", &S::ChangeView},
    };
    return rows;
}

// Movement is covered by "delta", which gives the general Mouse picture. Controls without a row,
// such as "scroll", fall back to Keyboard.None.
const std::vector<Row<CrossPlatformSprites::MouseSprites>>& MouseTable() {
    using S = CrossPlatformSprites::MouseSprites;
    static const std::vector<Row<S>> rows = {
        {"leftButton", &S::MouseLeft},
        {"middleButton", &S::MouseMiddle},
        {"rightButton", &S::MouseRight},
        {"delta", &S::Mouse},
    };
    return rows;
}

// Several controls may share one picture. The left and right Shift, Ctrl and Alt keys use one
// each, numpad digits reuse Key0 to Key9, and the main slash, minus and equals keys share theirs
// with the numpad. Enter and period differ from their numpad twins and have separate members. A
// key with no row shows Keyboard.None.
const std::vector<Row<CrossPlatformSprites::KeyboardSprites>>& KeyboardTable() {
    using S = CrossPlatformSprites::KeyboardSprites;
    static const std::vector<Row<S>> rows = {
        {"0", &S::Key0},
        {"1", &S::Key1},
        {"2", &S::Key2},
        {"3", &S::Key3},
        {"4", &S::Key4},
        {"5", &S::Key5},
        {"6", &S::Key6},
        {"7", &S::Key7},
        {"8", &S::Key8},
        {"9", &S::Key9},
        {"a", &S::A},
        {"b", &S::B},
        {"c", &S::C},
        {"d", &S::D},
        {"e", &S::E},
        {"f", &S::F},
        {"g", &S::G},
        {"h", &S::H},
        {"i", &S::I},
        {"j", &S::J},
        {"k", &S::K},
        {"l", &S::L},
        {"m", &S::M},
        {"n", &S::N},
        {"o", &S::O},
        {"p", &S::P},
        {"q", &S::Q},
        {"r", &S::R},
        {"s", &S::S},
        {"t", &S::T},
        {"u", &S::U},
        {"v", &S::V},
        {"w", &S::W},
        {"x", &S::X},
        {"y", &S::Y},
        {"z", &S::Z},
        {"upArrow", &S::Arrow_UP},
        {"downArrow", &S::Arrow_DOWN},
        {"leftArrow", &S::Arrow_LEFT},
        {"rightArrow", &S::Arrow_RIGHT},
        {"f1", &S::F1},
        {"f2", &S::F2},
        {"f3", &S::F3},
        {"f4", &S::F4},
        {"f5", &S::F5},
        {"f6", &S::F6},
        {"f7", &S::F7},
        {"f8", &S::F8},
        {"f9", &S::F9},
        {"f10", &S::F10},
        {"f11", &S::F11},
        {"f12", &S::F12},
        {"escape", &S::Esc},
        {"tab", &S::Tab},
        {"capsLock", &S::CapsLock},
        {"leftShift", &S::Shift},
        {"rightShift", &S::Shift},
        {"leftCtrl", &S::Ctrl},
        {"rightCtrl", &S::Ctrl},
        {"leftAlt", &S::Alt},
        {"rightAlt", &S::Alt},
        {"space", &S::Space},
        {"enter", &S::Enter},
        {"backspace", &S::Backspace},
        {"insert", &S::Insert},
        {"home", &S::Home},
        {"pageUp", &S::PGUP},
        {"delete", &S::Delete},
        {"end", &S::End},
        {"pageDown", &S::PGDN},
        {"numpad0", &S::Key0},
        {"numpad1", &S::Key1},
        {"numpad2", &S::Key2},
        {"numpad3", &S::Key3},
        {"numpad4", &S::Key4},
        {"numpad5", &S::Key5},
        {"numpad6", &S::Key6},
        {"numpad7", &S::Key7},
        {"numpad8", &S::Key8},
        {"numpad9", &S::Key9},
        {"numpadMultiply", &S::Asterisk},
        {"numpadDivide", &S::NumpadSlash},
        {"numpadMinus", &S::NumpadMinus},
        {"numpadPlus", &S::NumpadPlus},
        {"numpadEquals", &S::EqualsKey},
        {"numpadEnter", &S::NumpadEnter},
        {"numpadPeriod", &S::NumpadPeriod},
        {"semicolon", &S::Semicolon},
        {"leftBracket", &S::Bracket_L},
        {"rightBracket", &S::Bracket_R},
        {"quote", &S::Quote},
        {"comma", &S::Comma},
        {"period", &S::Period},
        {"backslash", &S::Backslash},
        {"slash", &S::NumpadSlash},
        {"minus", &S::NumpadMinus},
        {"equals", &S::EqualsKey},
        {"backquote", &S::Backquote},
        {"contextMenu", &S::Context},
    };
    return rows;
}

}  // namespace

// The registered text is separate from the C++ identifier, so renaming a member does not rename
// the field until its string is changed too. A new picture needs a member, a line here and, to be
// found by path, a row in DualshockTable.
void CrossPlatformSprites::PS4Sprites::Reflect(engine::TypeBuilder<PS4Sprites>& type) {
    type.Field("PS4Gamepad", &PS4Sprites::PS4Gamepad);
    type.Field("DpadUp", &PS4Sprites::DpadUp);
    type.Field("DpadDown", &PS4Sprites::DpadDown);
    type.Field("DpadLeft", &PS4Sprites::DpadLeft);
    type.Field("DpadRight", &PS4Sprites::DpadRight);
    type.Field("Triangle", &PS4Sprites::Triangle);
    type.Field("Circle", &PS4Sprites::Circle);
    type.Field("Cross", &PS4Sprites::Cross);
    type.Field("Square", &PS4Sprites::Square);
    type.Field("LeftStick", &PS4Sprites::LeftStick);
    type.Field("LeftStickPress", &PS4Sprites::LeftStickPress);
    type.Field("RightStick", &PS4Sprites::RightStick);
    type.Field("RightStickPress", &PS4Sprites::RightStickPress);
    type.Field("L1", &PS4Sprites::L1);
    type.Field("R1", &PS4Sprites::R1);
    type.Field("L2", &PS4Sprites::L2);
    type.Field("R2", &PS4Sprites::R2);
    type.Field("Options", &PS4Sprites::Options);
    type.Field("Share", &PS4Sprites::Share);
    type.Field("Touchpad", &PS4Sprites::Touchpad);
}

// Some names here also occur in the PS4 set, such as DpadUp and LeftStick. They do not clash,
// since each set registers on its own TypeBuilder and is nested under its own field of the asset.
void CrossPlatformSprites::XboxOneSprites::Reflect(engine::TypeBuilder<XboxOneSprites>& type) {
    type.Field("XboxGamepad", &XboxOneSprites::XboxGamepad);
    type.Field("DpadUp", &XboxOneSprites::DpadUp);
    type.Field("DpadDown", &XboxOneSprites::DpadDown);
    type.Field("DpadLeft", &XboxOneSprites::DpadLeft);
    type.Field("DpadRight", &XboxOneSprites::DpadRight);
    type.Field("Y", &XboxOneSprites::Y);
    type.Field("B", &XboxOneSprites::B);
    type.Field("A", &XboxOneSprites::A);
    type.Field("X", &XboxOneSprites::X);
    type.Field("LeftStick", &XboxOneSprites::LeftStick);
    type.Field("LeftStickPress", &XboxOneSprites::LeftStickPress);
    type.Field("RightStick", &XboxOneSprites::RightStick);
    type.Field("RightStickPress", &XboxOneSprites::RightStickPress);
    type.Field("LB", &XboxOneSprites::LB);
    type.Field("RB", &XboxOneSprites::RB);
    type.Field("LT", &XboxOneSprites::LT);
    type.Field("RT", &XboxOneSprites::RT);
    type.Field("Menu", &XboxOneSprites::Menu);
    type.Field("ChangeView", &XboxOneSprites::ChangeView);
}

// The field "Mouse" here is the movement picture inside the set; the asset's own "Mouse" field is
// the whole set.
void CrossPlatformSprites::MouseSprites::Reflect(engine::TypeBuilder<MouseSprites>& type) {
    type.Field("MouseLeft", &MouseSprites::MouseLeft);
    type.Field("MouseMiddle", &MouseSprites::MouseMiddle);
    type.Field("MouseRight", &MouseSprites::MouseRight);
    type.Field("Mouse", &MouseSprites::Mouse);
}

// None is registered like any key picture, so the fallback glyph comes from the same data as the
// others. Digit fields carry the Key prefix because a C++ identifier cannot begin with a digit,
// whereas the control names in KeyboardTable are the bare "0" to "9".
void CrossPlatformSprites::KeyboardSprites::Reflect(engine::TypeBuilder<KeyboardSprites>& type) {
    type.Field("None", &KeyboardSprites::None);
    type.Field("Key0", &KeyboardSprites::Key0);
    type.Field("Key1", &KeyboardSprites::Key1);
    type.Field("Key2", &KeyboardSprites::Key2);
    type.Field("Key3", &KeyboardSprites::Key3);
    type.Field("Key4", &KeyboardSprites::Key4);
    type.Field("Key5", &KeyboardSprites::Key5);
    type.Field("Key6", &KeyboardSprites::Key6);
    type.Field("Key7", &KeyboardSprites::Key7);
    type.Field("Key8", &KeyboardSprites::Key8);
    type.Field("Key9", &KeyboardSprites::Key9);
    type.Field("A", &KeyboardSprites::A);
    type.Field("B", &KeyboardSprites::B);
    type.Field("C", &KeyboardSprites::C);
    type.Field("D", &KeyboardSprites::D);
    type.Field("E", &KeyboardSprites::E);
    type.Field("F", &KeyboardSprites::F);
    type.Field("G", &KeyboardSprites::G);
    type.Field("H", &KeyboardSprites::H);
    type.Field("I", &KeyboardSprites::I);
    type.Field("J", &KeyboardSprites::J);
    type.Field("K", &KeyboardSprites::K);
    type.Field("L", &KeyboardSprites::L);
    type.Field("M", &KeyboardSprites::M);
    type.Field("N", &KeyboardSprites::N);
    type.Field("O", &KeyboardSprites::O);
    type.Field("P", &KeyboardSprites::P);
    type.Field("Q", &KeyboardSprites::Q);
    type.Field("R", &KeyboardSprites::R);
    type.Field("S", &KeyboardSprites::S);
    type.Field("T", &KeyboardSprites::T);
    type.Field("U", &KeyboardSprites::U);
    type.Field("V", &KeyboardSprites::V);
    type.Field("W", &KeyboardSprites::W);
    type.Field("X", &KeyboardSprites::X);
    type.Field("Y", &KeyboardSprites::Y);
    type.Field("Z", &KeyboardSprites::Z);
    type.Field("Arrow_UP", &KeyboardSprites::Arrow_UP);
    type.Field("Arrow_DOWN", &KeyboardSprites::Arrow_DOWN);
    type.Field("Arrow_LEFT", &KeyboardSprites::Arrow_LEFT);
    type.Field("Arrow_RIGHT", &KeyboardSprites::Arrow_RIGHT);
    type.Field("F1", &KeyboardSprites::F1);
    type.Field("F2", &KeyboardSprites::F2);
    type.Field("F3", &KeyboardSprites::F3);
    type.Field("F4", &KeyboardSprites::F4);
    type.Field("F5", &KeyboardSprites::F5);
    type.Field("F6", &KeyboardSprites::F6);
    type.Field("F7", &KeyboardSprites::F7);
    type.Field("F8", &KeyboardSprites::F8);
    type.Field("F9", &KeyboardSprites::F9);
    type.Field("F10", &KeyboardSprites::F10);
    type.Field("F11", &KeyboardSprites::F11);
    type.Field("F12", &KeyboardSprites::F12);
    type.Field("Esc", &KeyboardSprites::Esc);
    type.Field("Tab", &KeyboardSprites::Tab);
    type.Field("CapsLock", &KeyboardSprites::CapsLock);
    // One field serves both sides of the keyboard for each of the three modifiers, so left and
    // right cannot be given different pictures without new members and changed table rows.
    type.Field("Shift", &KeyboardSprites::Shift);
    type.Field("Ctrl", &KeyboardSprites::Ctrl);
    type.Field("Alt", &KeyboardSprites::Alt);
    type.Field("Space", &KeyboardSprites::Space);
    type.Field("Enter", &KeyboardSprites::Enter);
    type.Field("Backspace", &KeyboardSprites::Backspace);
    type.Field("Insert", &KeyboardSprites::Insert);
    type.Field("Home", &KeyboardSprites::Home);
    type.Field("PGUP", &KeyboardSprites::PGUP);
    type.Field("Delete", &KeyboardSprites::Delete);
    type.Field("End", &KeyboardSprites::End);
    type.Field("PGDN", &KeyboardSprites::PGDN);
    type.Field("Asterisk", &KeyboardSprites::Asterisk);
    type.Field("Semicolon", &KeyboardSprites::Semicolon);
    type.Field("Bracket_L", &KeyboardSprites::Bracket_L);
    type.Field("Bracket_R", &KeyboardSprites::Bracket_R);
    type.Field("Quote", &KeyboardSprites::Quote);
    type.Field("Comma", &KeyboardSprites::Comma);
    type.Field("Period", &KeyboardSprites::Period);
    type.Field("Backslash", &KeyboardSprites::Backslash);
    type.Field("EqualsKey", &KeyboardSprites::EqualsKey);
    type.Field("Backquote", &KeyboardSprites::Backquote);
    type.Field("Context", &KeyboardSprites::Context);
    // The main slash and minus keys also draw from these two Numpad fields, so changing either
    // picture affects both places.
    type.Field("NumpadSlash", &KeyboardSprites::NumpadSlash);
    type.Field("NumpadMinus", &KeyboardSprites::NumpadMinus);
    type.Field("NumpadPlus", &KeyboardSprites::NumpadPlus);
    type.Field("NumpadEnter", &KeyboardSprites::NumpadEnter);
    type.Field("NumpadPeriod", &KeyboardSprites::NumpadPeriod);
}

// Registers the four sets as nested fields; their inner fields come from the Reflect of each set.
void CrossPlatformSprites::Reflect(engine::TypeBuilder<CrossPlatformSprites>& type) {
    type.Field("PS4", &CrossPlatformSprites::PS4);
    type.Field("XboxOne", &CrossPlatformSprites::XboxOne);
    type.Field("Mouse", &CrossPlatformSprites::Mouse);
    type.Field("Keyboard", &CrossPlatformSprites::Keyboard);
}

// Callers asking for equal names get the same object, so a change made to a returned sprite shows
// wherever that name is used.
std::shared_ptr<engine::Sprite> CrossPlatformSprites::SpriteOf(const std::string& picture) {
    if (picture.empty()) return nullptr;
    // Never destroyed: images may still hand their sprites back while the process exits.
    static auto* cache = new std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>>();
    // operator[] inserts a null pointer for a new name, and the reference lets the block below
    // fill that slot in place without a second lookup. The cache keeps its own share, so a sprite
    // survives even when no image uses it.
    std::shared_ptr<engine::Sprite>& sprite = (*cache)[picture];
    if (!sprite) {
        sprite = std::make_shared<engine::Sprite>();
        // Only the name is stored here; nothing in this method checks that a texture of that name
        // exists.
        sprite->texture = picture;
    }
    return sprite;
}

// The prefix literal has to spell the same tag as InputHandler::DUALSHOCK_BINDING plus a slash.
// GetSprite selects this getter by that constant, and a mismatch would make every lookup end in
// Keyboard.None.
const std::string& CrossPlatformSprites::GetDualshockSprite(std::string_view path) const {
    const std::string* s = Lookup(DualshockTable(), PS4, "<DualShockGamepad>/", path);
    return s ? *s : Keyboard.None;
}

// Also receives paths rebuilt by GetSprite for generic pads, so its prefix must agree with
// InputHandler::XINPUT_BINDING.
const std::string& CrossPlatformSprites::GetXInputSprite(std::string_view path) const {
    const std::string* s = Lookup(XInputTable(), XboxOne, "<XInputController>/", path);
    return s ? *s : Keyboard.None;
}

// A missing row and an unset None both surface as plain strings, so the caller cannot tell a
// fallback from a real match by the type of the result.
const std::string& CrossPlatformSprites::GetKeyboardSprite(std::string_view path) const {
    const std::string* s = Lookup(KeyboardTable(), Keyboard, "<Keyboard>/", path);
    return s ? *s : Keyboard.None;
}

// The fallback lives in the keyboard set, as the mouse set has no empty glyph of its own.
const std::string& CrossPlatformSprites::GetMouseSprite(std::string_view path) const {
    const std::string* s = Lookup(MouseTable(), Mouse, "<Mouse>/", path);
    return s ? *s : Keyboard.None;
}

// A tag naming a concrete device wins over the device argument: "<Keyboard>/e" gives the keyboard
// picture even when an Xbox pad is passed. The argument matters only for other tags, such as
// "<Gamepad>". The result refers to a member of this asset, so it must not outlive it.
const std::string& CrossPlatformSprites::GetSprite(std::string_view bindingPath, InputHandler::Device device) const {
    const size_t slash = bindingPath.find('/');
    const std::string_view tag = slash == std::string_view::npos ? std::string_view() : bindingPath.substr(0, slash);
    // A path that starts with a slash also yields an empty tag and is logged. The unbound value is
    // let through without an error, since it is a normal state of a binding.
    if (tag.empty() && bindingPath != InputHandler::NULL_INPUT) {
        // A bad path from data shows the empty glyph rather than stopping the caller.
        constexpr size_t Longest = 80;
        // The path is passed through ShortenForLog with the limit above because it comes from data
        // and may have any length.
        engine::LogError("Input", "The specified binding path is incorrect! The binding path should be in "
                                  "[<Device>/Input] format.\nBinding Path: " + engine::ShortenForLog(bindingPath, Longest));
        return Keyboard.None;
    }
    if (tag == InputHandler::DUALSHOCK_BINDING) return GetDualshockSprite(bindingPath);
    if (tag == InputHandler::XINPUT_BINDING) return GetXInputSprite(bindingPath);
    if (tag == InputHandler::KEYBOARD_BINDING) return GetKeyboardSprite(bindingPath);
    if (tag == InputHandler::MOUSE_BINDING) return GetMouseSprite(bindingPath);
    // Everything after the first slash is kept, so "<Gamepad>/dpad/up" leaves "dpad/up". The
    // unbound path leaves an empty rest, which matches no row and ends in Keyboard.None.
    const std::string rest = slash == std::string_view::npos ? std::string() : std::string(bindingPath.substr(slash + 1));
    // The phone plays through on-screen controls that act as an Xbox pad, so its generic pad
    // paths show the Xbox pictures.
    if (device == InputHandler::Device::XboxGamepad || device == InputHandler::Device::Phone)
        return GetXInputSprite(std::string(InputHandler::XINPUT_BINDING) + "/" + rest);
    // The path built here is a temporary, which is fine because the getter returns a reference to
    // a picture member and never to the path.
    if (device == InputHandler::Device::DualshockGamepad)
        return GetDualshockSprite(std::string(InputHandler::DUALSHOCK_BINDING) + "/" + rest);
    // Reached when a generic path meets a device that is not a pad, for example
    // "<Gamepad>/buttonSouth" with MouseKeyboard.
    return Keyboard.None;
}

}  // namespace Kestrane::Input
