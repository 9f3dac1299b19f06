/*
 * Declares the asset that holds picture names for PS4, Xbox, mouse and keyboard controls, grouped
 * in one plain struct per family. Reflection fills in the type registry's view of these strings,
 * the const getters choose among them by binding path, and SpriteOf converts the chosen name to a
 * sprite without needing an instance. The getters return references into the asset, so keep it
 * alive while a result is in use.
 */
#pragma once

#include "Core/Base/Managers/Input/InputHandler.h"

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
// A forward declaration is enough, since this header only names the type inside a shared_ptr.
class Sprite;
}

namespace Kestrane::Input {

// The control glyphs of four device families. A picture is the name of a sprite; an empty one
// was left unset in the asset. Turns a binding path into the picture for a device.
class CrossPlatformSprites : public engine::Asset {
public:
    // Members are tied to control names in DualshockTable and to registered names in Reflect, so
    // adding or removing one means updating both.
    struct PS4Sprites {
        static void Reflect(engine::TypeBuilder<PS4Sprites>& type);

        // No control path leads to this picture; it can be read only as a field.
        std::string PS4Gamepad;
        std::string DpadUp;
        std::string DpadDown;
        std::string DpadLeft;
        std::string DpadRight;
        std::string Triangle;
        std::string Circle;
        std::string Cross;
        std::string Square;
        // Shown for the stick as a whole; pressing it is a separate control with its own picture,
        // LeftStickPress. Single directions of the stick have no picture.
        std::string LeftStick;
        std::string LeftStickPress;
        std::string RightStick;
        std::string RightStickPress;
        std::string L1;
        std::string R1;
        std::string L2;
        std::string R2;
        std::string Options;
        std::string Share;
        std::string Touchpad;
    };

    // Parallel to the PS4 set by position: buttonWest reads X here and Square there, and "start"
    // reads Menu here and Options there.
    struct XboxOneSprites {
        static void Reflect(engine::TypeBuilder<XboxOneSprites>& type);

        std::string XboxGamepad;
        std::string DpadUp;
        std::string DpadDown;
        std::string DpadLeft;
        std::string DpadRight;
        std::string Y;
        std::string B;
        std::string A;
        std::string X;
        std::string LeftStick;
        std::string LeftStickPress;
        std::string RightStick;
        std::string RightStickPress;
        std::string LB;
        std::string RB;
        std::string LT;
        std::string RT;
        std::string Menu;
        std::string ChangeView;
    };

    // Pictures for three buttons and for movement.
    struct MouseSprites {
        static void Reflect(engine::TypeBuilder<MouseSprites>& type);

        std::string MouseLeft;
        std::string MouseMiddle;
        std::string MouseRight;
        // Chosen by the control "delta".
        std::string Mouse;
    };

    // Beyond the keys, this set holds the fallback used by all four families.
    struct KeyboardSprites {
        static void Reflect(engine::TypeBuilder<KeyboardSprites>& type);

        // Returned when a path is malformed or has no row, for pads and mouse too. Left empty, it
        // makes SpriteOf return null in those cases.
        std::string None;
        // Each digit picture serves both the main row and the numpad key.
        std::string Key0;
        std::string Key1;
        std::string Key2;
        std::string Key3;
        std::string Key4;
        std::string Key5;
        std::string Key6;
        std::string Key7;
        std::string Key8;
        std::string Key9;
        std::string A;
        std::string B;
        std::string C;
        std::string D;
        std::string E;
        std::string F;
        std::string G;
        std::string H;
        std::string I;
        std::string J;
        std::string K;
        std::string L;
        std::string M;
        std::string N;
        std::string O;
        std::string P;
        std::string Q;
        std::string R;
        std::string S;
        std::string T;
        std::string U;
        std::string V;
        std::string W;
        std::string X;
        std::string Y;
        std::string Z;
        std::string Arrow_UP;
        std::string Arrow_DOWN;
        std::string Arrow_LEFT;
        std::string Arrow_RIGHT;
        std::string F1;
        std::string F2;
        std::string F3;
        std::string F4;
        std::string F5;
        std::string F6;
        std::string F7;
        std::string F8;
        std::string F9;
        std::string F10;
        std::string F11;
        std::string F12;
        std::string Esc;
        std::string Tab;
        std::string CapsLock;
        // Covers the left and the right key, as do Ctrl and Alt.
        std::string Shift;
        std::string Ctrl;
        std::string Alt;
        std::string Space;
        std::string Enter;
        std::string Backspace;
        std::string Insert;
        std::string Home;
        std::string PGUP;
        std::string Delete;
        std::string End;
        std::string PGDN;
        // Reached through "numpadMultiply" only; the main row has no asterisk control of its own
        // in the table.
        std::string Asterisk;
        std::string Semicolon;
        std::string Bracket_L;
        std::string Bracket_R;
        std::string Quote;
        std::string Comma;
        std::string Period;
        std::string Backslash;
        // Used for "equals" as well as "numpadEquals".
        std::string EqualsKey;
        std::string Backquote;
        std::string Context;
        // Despite the prefix, this is also the picture of the main slash key, and NumpadMinus that
        // of the main minus key.
        std::string NumpadSlash;
        std::string NumpadMinus;
        std::string NumpadPlus;
        // Kept apart from Enter, so the two keys can look different.
        std::string NumpadEnter;
        std::string NumpadPeriod;
    };

    // The picture for a binding path ("<Keyboard>/e", "<Gamepad>/buttonSouth"). A path without a
    // device tag (other than "null") is logged and answers Keyboard.None.
    const std::string& GetSprite(std::string_view bindingPath, InputHandler::Device device) const;
    // Exact, case-sensitive matches of the whole path; no match gives Keyboard.None.
    const std::string& GetDualshockSprite(std::string_view path) const;
    // Expects the concrete "<XInputController>/" tag; a generic "<Gamepad>/" path has to go
    // through GetSprite, which swaps the tag first.
    const std::string& GetXInputSprite(std::string_view path) const;
    const std::string& GetKeyboardSprite(std::string_view path) const;
    const std::string& GetMouseSprite(std::string_view path) const;

    // The sprite an image shows for a picture name: one shared sprite per name, so identity
    // comparisons hold; none for a picture left empty.
    static std::shared_ptr<engine::Sprite> SpriteOf(const std::string& picture);

    static void Reflect(engine::TypeBuilder<CrossPlatformSprites>& type);

    // The sets are held by value, so the asset owns all its strings and a fresh one starts with
    // every picture empty.
    PS4Sprites PS4;
    XboxOneSprites XboxOne;
    MouseSprites Mouse;
    KeyboardSprites Keyboard;
};

}  // namespace Kestrane::Input
