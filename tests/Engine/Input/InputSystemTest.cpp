/*
 * Drives the input system through its public calls and checks what a poll makes of them. Injected
 * values, presses and device changes are queued by the calls and take effect at the next poll, so
 * the tests inject first, then call Frame(), then read. The fixture's listener turns each device
 * notice into a "class:number" string, which lets a test compare a whole sequence, order included,
 * in one go. The later tests go on to path errors, the older button and key queries, and on-screen
 * controls that feed actions.
 */
#include "Engine/Input/InputSystem.h"

#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Input/InputActionAsset.h"

namespace {

using engine::InputDeviceChange;
using engine::InputDeviceClass;

// gtest builds a new fixture for each test, so devices, notices and the frame count start afresh
// and no test sees another's pads.
class InputSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs during Poll, when the device must still be readable: the Removed notice also needs
        // its class name. The returned id is kept because it is the only handle for taking the
        // listener off again.
        listener = system.AddDeviceChangeListener([this](const engine::InputDevice& d, InputDeviceChange change) {
            notices.push_back(d.ClassName() + ":" + std::to_string(static_cast<int>(change)));
        });
    }
    // The count goes up before the division, so the first poll is at 1/60 s and each later one has
    // a strictly greater time.
    void Frame() { system.Poll(++frame / 60.0); }
    static std::string Notice(const char* cls, InputDeviceChange c) {
        return std::string(cls) + ":" + std::to_string(static_cast<int>(c));
    }

    engine::InputSystem system;
    std::vector<std::string> notices;
    int listener = 0;
    int frame = 0;
};

TEST_F(InputSystemTest, DeviceChangesAreNoticedAtPollInCallOrder) {
    const int pad = system.AddDevice(InputDeviceClass::DualShockGamepad);
    system.DisconnectDevice(pad);
    EXPECT_TRUE(notices.empty());  // nothing before the poll
    Frame();
    // Both changes are reported although the pad was added and lost between two polls; the queue
    // does not fold them into a final state.
    EXPECT_EQ(notices, (std::vector<std::string>{Notice("DualShockGamepad", InputDeviceChange::Added),
                                                 Notice("DualShockGamepad", InputDeviceChange::Disconnected)}));
    EXPECT_EQ(system.CurrentGamepad(), nullptr);  // disconnected pads are not current
    notices.clear();
    system.ReconnectDevice(pad);
    // Off and on again within one frame must give two notices, Disabled then Enabled, and not
    // cancel out.
    system.SetDeviceEnabled(pad, false);
    system.SetDeviceEnabled(pad, true);
    for (auto c : {InputDeviceChange::UsageChanged, InputDeviceChange::ConfigurationChanged, InputDeviceChange::Reset,
                   InputDeviceChange::Destroyed}) {
        // These kinds are only passed on to listeners. Even after a Destroyed notice the pad is
        // still there for RemoveDevice to take away.
        system.NotifyDeviceChange(pad, c);
    }
    system.RemoveDevice(pad);
    Frame();
    std::vector<std::string> expected;
    for (auto c : {InputDeviceChange::Reconnected, InputDeviceChange::Disabled, InputDeviceChange::Enabled,
                   InputDeviceChange::UsageChanged, InputDeviceChange::ConfigurationChanged, InputDeviceChange::Reset,
                   InputDeviceChange::Destroyed, InputDeviceChange::Removed}) {
        expected.push_back(Notice("DualShockGamepad", c));
    }
    EXPECT_EQ(notices, expected);
    EXPECT_TRUE(system.Devices().empty());
    system.RemoveDeviceChangeListener(listener);
    system.AddDevice(InputDeviceClass::Keyboard);
    Frame();
    // The keyboard was added after the listener was taken off, so its Added notice must not raise
    // the count above the eight from the last poll.
    EXPECT_EQ(notices.size(), expected.size());
}

// Matching runs from the specific to the general: a DualShock or XInput pad counts as a "Gamepad",
// but a plain gamepad is not a "DualShockGamepad", and the two special pads do not match each
// other.
TEST_F(InputSystemTest, LayoutsMatchTheirClasses) {
    struct Case {
        InputDeviceClass cls;
        const char* layout;
        bool matches;
    };
    const Case cases[] = {
        {InputDeviceClass::Gamepad, "Gamepad", true},
        {InputDeviceClass::DualShockGamepad, "Gamepad", true},
        {InputDeviceClass::XInputController, "Gamepad", true},
        {InputDeviceClass::XInputController, "XInputController", true},
        {InputDeviceClass::DualShockGamepad, "XInputController", false},
        {InputDeviceClass::Gamepad, "DualShockGamepad", false},
        {InputDeviceClass::Keyboard, "Keyboard", true},
        {InputDeviceClass::Keyboard, "Mouse", false},
        {InputDeviceClass::Touchscreen, "Touchscreen", true},
        {InputDeviceClass::Touchscreen, "Gamepad", false},
    };
    for (const auto& c : cases) {
        // The device is built on its own, without a system, since matching depends on its class
        // alone.
        engine::InputDevice device(1, c.cls, "");
        EXPECT_EQ(device.MatchesLayout(c.layout), c.matches) << device.ClassName() << " vs " << c.layout;
    }
    // The special class also decides the set of controls: the touchpad button exists on the
    // DualShock pad and not on the XInput one.
    EXPECT_TRUE(engine::InputDevice(1, InputDeviceClass::DualShockGamepad, "").HasControl("touchpadButton"));
    EXPECT_FALSE(engine::InputDevice(1, InputDeviceClass::XInputController, "").HasControl("touchpadButton"));
}

TEST_F(InputSystemTest, ValuesHoldForTheFrameAndStickDirectionsDerive) {
    const int pad = system.AddDevice(InputDeviceClass::XInputController, "pad", engine::XInputSubType::Gamepad);
    system.AddDevice(InputDeviceClass::Mouse);
    Frame();
    system.SetControl("<Gamepad>/leftStick", engine::Vector2{-0.8f, 0.6f});
    system.SetControl("<Mouse>/delta", engine::Vector2{3, 4});
    // The pointer is kept across the polls below, so polling must update a device in place and not
    // replace it.
    const engine::InputDevice* device = system.FindDevice(pad);
    EXPECT_EQ(device->Actuation("leftStick/left"), 0.0f);  // not before the poll
    Frame();
    // Each stick direction is one half of an axis and is never negative: x = -0.8 gives left 0.8
    // and right 0, and y = 0.6 gives up 0.6.
    EXPECT_FLOAT_EQ(device->Actuation("leftStick/left"), 0.8f);
    EXPECT_FLOAT_EQ(device->Actuation("leftStick/up"), 0.6f);
    EXPECT_EQ(device->Actuation("leftStick/right"), 0.0f);
    EXPECT_EQ(system.CurrentMouse()->Read("delta")->vector, engine::Vector2(3, 4));
    Frame();
    // Nothing was injected before this poll. A delta is movement within one frame and falls back
    // to zero, while a stick reports a position and keeps it until it is written again.
    EXPECT_EQ(system.CurrentMouse()->Read("delta")->vector, engine::Vector2(0, 0));  // deltas last one frame
    EXPECT_FLOAT_EQ(device->Actuation("leftStick/left"), 0.8f);                     // sticks stay
}

TEST_F(InputSystemTest, CurrentDevicesAndAnyControlPressed) {
    const int first = system.AddDevice(InputDeviceClass::Gamepad);
    const int second = system.AddDevice(InputDeviceClass::XInputController);
    system.AddDevice(InputDeviceClass::Keyboard);
    Frame();
    // With no input on either pad, the one added last is current.
    EXPECT_EQ(system.CurrentGamepad()->Id(), second);
    EXPECT_FALSE(system.AnyControlPressedThisFrame());
    // Written by id, because a "<Gamepad>" path would not say which of the two pads is meant. This
    // input is what makes the first pad current at the next poll.
    system.SetControl(first, "buttonEast", engine::InputValue::Scalar(1));
    Frame();
    EXPECT_EQ(system.CurrentGamepad()->Id(), first);
    EXPECT_TRUE(system.AnyControlPressedThisFrame());
    EXPECT_TRUE(system.CurrentGamepad()->AnyButtonHeld());
    Frame();
    EXPECT_FALSE(system.AnyControlPressedThisFrame());  // held is not pressed again
    system.RemoveDevice(first);
    Frame();
    // Removing the current pad hands the role back to the one that remains, not to null.
    EXPECT_EQ(system.CurrentGamepad()->Id(), second);
    system.Press("<Keyboard>/anyKey");  // synthetic: cannot be set
    system.Press("<Keyboard>/g");
    Frame();
    // The press of g sets this: anyKey is derived from the other keys, and the direct press on it
    // above has no effect.
    EXPECT_TRUE(system.CurrentKeyboard()->IsHeld("anyKey"));
    EXPECT_TRUE(system.AnyControlPressedThisFrame());
}

// Five injections go in and three must be logged: the missing pad, the unknown key and the path
// without a device part. The other two must still arrive, so one bad call cannot spoil the rest of
// the frame.
TEST_F(InputSystemTest, BadInjectionsAreLoggedAndLoseNothingElse) {
    std::vector<std::string> errors;
    // The lambda holds a reference to the local vector, so it has to be removed before the test
    // returns. It stays on until after the poll, which means errors logged by the calls or by the
    // poll are both counted.
    const int token = engine::AddLogListener([&](const engine::LogMessage& m) { errors.push_back(m.text); });
    system.AddDevice(InputDeviceClass::Keyboard);
    system.SetControl("<Gamepad>/buttonSouth", 1.0f);    // no pad
    system.SetControl("<Keyboard>/noSuchKey", 1.0f);     // no control
    system.SetControl("<Keyboard>/space", engine::Vector2{1, 1});  // shape: takes the length
    system.SetControl("broken", 1.0f);
    system.Press("<Keyboard>/a");
    Frame();
    engine::RemoveLogListener(token);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_TRUE(system.CurrentKeyboard()->IsHeld("a"));
    // The vector (1, 1) has length of about 1.41, enough to hold the key down, so the odd shape is
    // converted and not reported as an error.
    EXPECT_TRUE(system.CurrentKeyboard()->IsHeld("space"));
}

TEST_F(InputSystemTest, LegacyReadsAndKeyCodes) {
    system.AddDevice(InputDeviceClass::Mouse);
    system.AddDevice(InputDeviceClass::Keyboard);
    system.Press("<Mouse>/rightButton");
    system.Press("<Mouse>/leftButton");
    system.Press("<Keyboard>/f12");
    Frame();
    // The old names read the same devices: "Fire2" follows the right mouse button, index 0 is the
    // left button, and index 2 stays up because nothing pressed it.
    EXPECT_TRUE(system.GetButton("Fire2"));
    EXPECT_TRUE(system.GetMouseButton(0));
    EXPECT_FALSE(system.GetMouseButton(2));
    EXPECT_TRUE(system.GetKeyDown(engine::KeyCode::F12));
    EXPECT_TRUE(system.GetKey(engine::KeyCode::F12));
    EXPECT_FALSE(system.GetKey(engine::KeyCode::F11));
    Frame();
    // GetKeyDown is true only in the frame of the press; GetKey stays true while the key is held,
    // and no release was sent.
    EXPECT_FALSE(system.GetKeyDown(engine::KeyCode::F12));
    EXPECT_TRUE(system.GetKey(engine::KeyCode::F12));
    // The mouse buttons were never released. On a phone the mouse-backed reads answer false
    // anyway, and the switch works at once, without another poll.
    system.SetPhonePlatform(true);
    EXPECT_FALSE(system.GetButton("Fire2"));
    EXPECT_FALSE(system.GetMouseButton(0));

    struct Row {
        engine::KeyCode code;
        const char* name;
        int value;
    };
    // Pins the numbers as well as the names, so reordering or renumbering the enum fails here.
    // Letters use the lower-case character code: KeyCode::A is 97, though its name is "A".
    for (const Row& r : {Row{engine::KeyCode::A, "A", 97}, Row{engine::KeyCode::Alpha1, "Alpha1", 49},
                         Row{engine::KeyCode::F12, "F12", 293}, Row{engine::KeyCode::LeftShift, "LeftShift", 304},
                         Row{engine::KeyCode::Keypad9, "Keypad9", 265}}) {
        EXPECT_EQ(engine::KeyCodeName(r.code), r.name);
        EXPECT_EQ(engine::KeyCodeFromName(r.name), r.code);
        EXPECT_EQ(static_cast<int>(r.code), r.value);
    }
    // Key code names and control paths are separate vocabularies: "f12" is right in
    // "<Keyboard>/f12" but is no key code name. An unknown name gives an empty optional, an
    // unknown code an empty string.
    EXPECT_FALSE(engine::KeyCodeFromName("f12").has_value());  // exact case
    EXPECT_EQ(engine::KeyCodeName(static_cast<engine::KeyCode>(99999)), "");
}

TEST_F(InputSystemTest, OnScreenControlsFeedOneVirtualGamepad) {
    engine::InputActionAsset asset;
    engine::InputBinding south;
    south.path = "<Gamepad>/buttonSouth";
    south.groups = "Xbox";
    engine::InputBinding stick;
    stick.path = "<Gamepad>/leftStick";
    stick.groups = "Xbox";
    auto& map = asset.AddMap("Default");
    // The reference is still used after the second AddAction, so the map must not move its actions
    // when it grows.
    auto& jump = map.AddAction("Jump", engine::InputActionType::Button, engine::InputValueKind::Button, "", {south});
    auto& move = map.AddAction("Move", engine::InputActionType::Value, engine::InputValueKind::Vector2, "", {stick});
    system.Register(asset);
    // Both bindings carry the "Xbox" group and so stay active under this mask. The virtual pad has
    // to drive them although the test never adds a device itself.
    asset.SetBindingMask("Xbox");
    asset.Enable();
    system.OnScreenWrite("<Gamepad>/leftStick", {0.5f, -0.25f});
    system.OnScreenPress("<Gamepad>/buttonSouth");
    system.OnScreenPress("<Keyboard>/e");  // refused
    Frame();
    // The stick write and the button press share one pad, made on demand, and the refused keyboard
    // press leaves no device behind.
    EXPECT_EQ(system.Devices().size(), 1u);
    EXPECT_TRUE(jump.WasPressedThisFrame());
    EXPECT_EQ(move.ReadVector2(), engine::Vector2(0.5f, -0.25f));
    system.OnScreenRelease("<Gamepad>/buttonSouth");
    Frame();
    EXPECT_TRUE(jump.WasReleasedThisFrame());
}

}  // namespace
