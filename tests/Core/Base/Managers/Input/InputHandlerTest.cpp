/*
 * Tests the static input facade from start-up to device switching, with simulated devices and a
 * temporary data folder. The first group reads actions through a ready facade, the second follows
 * start-up event by event, and the third changes the devices and the binding mask. Input changes
 * and start-up work take effect as the engine steps, so a test sets something up, steps, and then
 * looks. Files and event listeners must be in place before the facade is created, as start-up
 * reads and reports from then on. The fault tables damage one input each and expect the same three
 * events and a single error.
 */
#include "tests/Core/Base/Managers/Input/InputHandlerTestFixture.h"

#include "Core/Base/Managers/Input/InputHandlerUtility.h"

#include "Engine/Core/Assets.h"
#include "Engine/Input/InputActionAsset.h"
#include "Engine/Storage/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Kestrane::Input::ActionBinding;

// An empty component, used for its identity: the once-per-press latch is kept per calling
// component.
class Reader : public engine::Component {};

// ---- Reads ------------------------------------------------------------------------------------

TEST_F(InputHandlerTest, ReadButtonOnceLatchesPerPressAndPerCaller) {
    ReadyFacade();
    auto* a = Spawn("A")->AddComponent<Reader>();
    auto* b = Spawn("B")->AddComponent<Reader>();

    // The simulated press becomes readable with the next step, so each Hold or Let is followed by
    // one.
    Hold("<Gamepad>/buttonWest");
    Step();
    EXPECT_TRUE(InputHandler::ReadButton("Use"));
    // The first read of a press answers true and sets the caller's latch; the second, in the same
    // frame, finds it set and answers false.
    EXPECT_TRUE(InputHandler::ReadButtonOnce(*a, "Use"));
    EXPECT_FALSE(InputHandler::ReadButtonOnce(*a, "Use"));
    EXPECT_TRUE(InputHandler::ReadButtonOnce(*b, "Use"));  // its own latch
    Step(3);
    EXPECT_FALSE(InputHandler::ReadButtonOnce(*a, "Use"));  // still the same press

    // A latch is cleared by a read that finds the button up, not by the release itself. Caller a
    // reads between the two presses and can fire again, while b skips that read and stays latched
    // through the second press.
    Let("<Gamepad>/buttonWest");
    Step();
    EXPECT_FALSE(InputHandler::ReadButtonOnce(*a, "Use"));  // sees the release
    Hold("<Gamepad>/buttonWest");
    Step();
    EXPECT_TRUE(InputHandler::ReadButtonOnce(*a, "Use"));
    EXPECT_FALSE(InputHandler::ReadButtonOnce(*b, "Use"));  // b never polled the release
}

TEST_F(InputHandlerTest, LatchesOfADestroyedCallerAreDropped) {
    ReadyFacade();
    auto* a = Spawn("A")->AddComponent<Reader>();
    Hold("<Gamepad>/buttonWest");
    Step();
    ASSERT_TRUE(InputHandler::ReadButtonOnce(*a, "Use"));
    // The step after this call lets the destruction take effect before the next caller reads.
    engine::Destroy(&a->gameObject());
    Step();
    auto* fresh = Spawn("Fresh")->AddComponent<Reader>();
    EXPECT_TRUE(InputHandler::ReadButtonOnce(*fresh, "Use"));  // never inherits the dead caller's latch
    // One entry remains, that of the new caller, so latches of destroyed components do not pile up
    // in the list.
    ASSERT_EQ(InputHandler::buttonInstances.size(), 1u);
    EXPECT_EQ(InputHandler::buttonInstances[0].callerId, fresh->Id());
}

TEST_F(InputHandlerTest, DefaultMapWithoutFacadeOrDefaultNameGivesEmptyAnswersQuietly) {
    auto* r = Spawn("R")->AddComponent<Reader>();
    // The same checks run in two states, before a facade exists and with one that has no default
    // map name, and both must give the same empty answers.
    auto expectEmpty = [&] {
        EXPECT_FALSE(InputHandler::ReadButton("Use"));
        EXPECT_FALSE(InputHandler::ReadButtonOnce(*r, "Use"));
        EXPECT_EQ(InputHandler::ReadInput<engine::Vector2>("Move"), engine::Vector2{});
        EXPECT_FALSE(InputHandler::CompositeOf("Use").has_value());
        EXPECT_FALSE(InputHandler::IsActionExist("Use"));
        EXPECT_EQ(InputHandler::GetInputAction("Use"), nullptr);
    };
    expectEmpty();  // no facade
    EXPECT_FALSE(InputHandler::DefaultMap().has_value());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();

    ReadyFacade("");
    // With the button held, a false answer comes from the missing map name and not from idle
    // input.
    Hold("<Gamepad>/buttonWest");
    Step();
    expectEmpty();  // facade without a default map name
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(InputHandlerTest, ExplicitMapsAndMissingActionsAreLoggedNotThrown) {
    ReadyFacade();
    EXPECT_TRUE(InputHandler::IsActionExist("Look", "PlayerExtra"));
    EXPECT_FALSE(InputHandler::IsActionExist("Missing"));
    // Reading a value action as a button gives false and an error in the log, and no exception
    // reaches the caller.
    EXPECT_FALSE(InputHandler::ReadButton("Move"));  // a value action
    EXPECT_TRUE(logs.Contains("The Input Action must be a button type!"));
    EXPECT_FALSE(InputHandler::CompositeOf("Missing").has_value());
    EXPECT_TRUE(logs.Contains("Cannot find action 'Missing' in Action Scheme!"));
    EXPECT_FALSE(InputHandler::IsActionExist("Use", "NoSuchMap"));
    EXPECT_TRUE(logs.Contains("Cannot find action scheme 'NoSuchMap' in 'ActionSchemeList'"));
}

TEST_F(InputHandlerTest, RecordsGroupCompositesAndHandOutCopies) {
    ReadyFacade();
    // The keyboard binding of Move is a composite: its head sits at index 0 and its four direction
    // parts follow. The first part is therefore index 1, Up, bound to W.
    auto move = InputHandler::CompositeOfGroup("Move", "PC");
    ASSERT_TRUE(move);
    EXPECT_EQ(move->bindingIndex, 1);  // the head gets no part
    EXPECT_EQ(move->partString, "Up");
    EXPECT_EQ(move->displayString, "W");

    auto xbox = InputHandler::CompositeOf("Move");
    ASSERT_TRUE(xbox);
    EXPECT_EQ(xbox->bindingPath, "<Gamepad>/leftStick");
    // Changes the returned object, then looks the action up again to show that the stored record
    // kept its empty override.
    xbox->overridePath = "changed";
    EXPECT_EQ(InputHandler::CompositeOf("Move")->overridePath, "");

    // Unlike the lookups above, this returns a pointer to the record, so a caller can see the
    // composite with its parts.
    ActionBinding* record = InputHandler::BindingOf("Move");
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->actionBindings[0].isComposite);
    EXPECT_EQ(record->actionBindings[0].compositeParts.size(), 4u);
    // All parts of this composite belong to the keyboard group, so asking it for the Xbox group
    // finds nothing.
    EXPECT_TRUE(record->actionBindings[0]["Xbox"].empty());
    EXPECT_TRUE(InputHandler::IsActionNotRebindable("Pause", 2));
    EXPECT_FALSE(InputHandler::IsActionNotRebindable("Use", 2));
    EXPECT_FALSE(InputHandler::IsActionExist("LeanUp"));
}

TEST_F(InputHandlerTest, DisplayStrings) {
    // The device tag is dropped, the control name is split at its capitals, and a part below the
    // control is left out, so "leftStick/up" shows as "Left Stick". A digit does not split a name,
    // so F1 stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"<Keyboard>/leftShift", "Left Shift"}, {"<Gamepad>/buttonSouth", "Button South"},
        {"<Gamepad>/leftStick/up", "Left Stick"}, {"<Keyboard>/w", "W"}, {"<Keyboard>/f1", "F1"},
    };
    for (const auto& [path, shown] : cases) EXPECT_EQ(InputHandler::RealDisplayString(path), shown) << path;
}

// ---- Start-up ---------------------------------------------------------------------------------

class StartupOrderTest : public InputHandlerTest {
protected:
    // Records the start-up events as text in the order they arrive. Call it before MakeFacade,
    // since an event raised earlier would be missed and the wait for three events would fail.
    void Listen() {
        InputHandler::OnDevicesUpdated.Subscribe([this](const std::vector<Device>&) { events.push_back("devices"); });
        // The flag is read inside the handler, which proves that the facade already counts as
        // initialized when listeners are told.
        InputHandler::OnInputsInitialized.Subscribe([this] {
            events.push_back(std::string("initialized ready=") + (InputHandler::InputIsInitialized() ? "1" : "0"));
        });
        InputHandler::OnInputsUpdated.Subscribe([this](Device d, const std::vector<ActionBinding>& b) {
            events.push_back("updated " + std::string(Kestrane::Input::InputHandlerUtility::DeviceName(d)) + " " +
                             std::to_string(b.size()));
        });
    }
    std::vector<std::string> events;
    // The last entry holds the device name and the number of binding records passed to the
    // listener, here 19.
    const std::vector<std::string> expected{"devices", "initialized ready=1", "updated XboxGamepad 19"};
};

TEST_F(StartupOrderTest, WithoutOverridesFile) {
    Listen();
    InputHandler* h = MakeFacade();
    // Creation builds the action schemes at once, but the flag is still false because the rest of
    // start-up runs over later steps.
    EXPECT_FALSE(h->isReaded);
    EXPECT_EQ(h->actionSchemes.list.size(), 3u);  // complete inside creation
    RunUntil([&] { return events.size() == 3; }, 10, "start-up events");
    EXPECT_EQ(events, expected);
    EXPECT_EQ(h->Asset()->BindingMask().value_or(""), "Xbox");
    EXPECT_TRUE(h->Asset()->IsEnabled());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(StartupOrderTest, WithOverridesFileTheFlagWaitsForTheRead) {
    // Written before the facade exists, so that start-up finds a file and has to read it.
    WriteOverrides("<InputScheme><Action Name=\"Use\"><Binding Index=\"2\" Bind=\"Gamepad.buttonEast\" /></Action></InputScheme>");
    Listen();
    InputHandler* h = MakeFacade();
    Step();  // the worker step answers, the file read is still queued
    // The device list does not depend on the file, so its event comes first; the other two wait
    // until the overrides have been read.
    EXPECT_EQ(events, std::vector<std::string>{"devices"});
    EXPECT_FALSE(h->isReaded);
    RunUntil([&] { return events.size() == 3; }, 10, "start-up events");
    EXPECT_EQ(events, expected);
    // The file separates tag and control with a dot, and reading turns "Gamepad.buttonEast" into
    // the path form with angle brackets and a slash.
    EXPECT_EQ(InputHandler::CompositeOf("Use")->overridePath, "<Gamepad>/buttonEast");
    EXPECT_TRUE(logs.Contains("[Input] Inputs readed successfully."));
}

TEST_F(StartupOrderTest, ReadingTheOverridesSweepsTheLeftoversOfAnInterruptedSave) {
    WriteOverrides("<InputScheme />");
    // Lies in the same folder as the overrides file and carries its name with a .tmp ending,
    // holding text that was cut off in the middle of a tag.
    const auto leftover = std::filesystem::path(OverridesPath()).parent_path() / ".UserInputs.xml.999999999-0.tmp";
    { std::ofstream(leftover) << "<InputSch"; }
    Listen();
    MakeFacade();
    RunUntil([&] { return events.size() == 3; }, 10, "start-up events");
    EXPECT_FALSE(std::filesystem::exists(leftover));
}

// Every broken overrides file ends in the defaults (or the good entries), one error naming the
// file, and the same three events.
struct BadFileCase {
    const char* name;
    std::string content;
    // When true, a folder is made at the file's path and the content field is not used.
    bool corruptBytes;
    const char* useOverride;  // expected override of Use binding 2 after start-up
};

// Builds on the start-up fixture, so each broken file is measured against the same expected events
// as a healthy start.
class BadOverridesFileTest : public StartupOrderTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadOverridesFileTest, StartsWithDefaultsAndStillRaisesTheEvents) {
    const BadFileCase& c = GetParam();
    if (c.corruptBytes) {
        std::filesystem::create_directories(dataDir / "Data");
        std::filesystem::create_directories(OverridesPath());  // a folder where the file should be: unreadable
    } else {
        WriteOverrides(c.content);
    }
    Listen();
    MakeFacade();
    // Waits for the number of events only; the comparison below checks their order and content.
    RunUntil([&] { return events.size() == 3; }, 10, "start-up events");
    EXPECT_EQ(events, expected);
    auto errors = logs.Errors();
    // One error for the whole file, even where a row has several faults, such as the three bad
    // bindings of MalformedPath.
    ASSERT_EQ(errors.size(), 1u) << logs.Dump();
    EXPECT_NE(errors[0].find("UserInputs.xml"), std::string::npos) << errors[0];
    EXPECT_EQ(InputHandler::CompositeOf("Use")->overridePath, c.useOverride);
}

// In UnknownAction the entry for Fly is skipped and the one for Use still applies, which makes it
// the only row with an override left. UnknownIndex pairs a number out of range with a word that is
// no number. TooLarge holds a valid entry behind a comment of 307200 spaces, so an empty override
// shows that the file was not applied.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadOverridesFileTest,
    ::testing::Values(
        BadFileCase{"Unreadable", "", true, ""},
        BadFileCase{"NotXml", "this is { not xml", false, ""},
        BadFileCase{"Empty", "", false, ""},
        BadFileCase{"UnknownAction",
                    "<InputScheme><Action Name=\"Fly\"><Binding Index=\"0\" Bind=\"Keyboard.f\" /></Action>"
                    "<Action Name=\"Use\"><Binding Index=\"2\" Bind=\"Gamepad.buttonEast\" /></Action></InputScheme>",
                    false, "<Gamepad>/buttonEast"},
        BadFileCase{"UnknownIndex",
                    "<InputScheme><Action Name=\"Use\"><Binding Index=\"9\" Bind=\"Keyboard.g\" />"
                    "<Binding Index=\"two\" Bind=\"Keyboard.g\" /></Action></InputScheme>",
                    false, ""},
        BadFileCase{"MalformedPath",
                    "<InputScheme><Action Name=\"Use\"><Binding Index=\"2\" Bind=\"Gamepad\" />"
                    "<Binding Index=\"1\" Bind=\"Dual..x\" /><Binding Index=\"0\" Bind=\"&lt;Keyboard&gt;.g\" />"
                    "</Action></InputScheme>",
                    false, ""},
        BadFileCase{"UnknownControl",
                    "<InputScheme><Action Name=\"Use\"><Binding Index=\"2\" Bind=\"Foo.bar\" />"
                    "<Binding Index=\"0\" Bind=\"Keyboard.notAKey\" /></Action></InputScheme>",
                    false, ""},
        // Far beyond any bindings file: not read at all, however well formed.
        BadFileCase{"TooLarge",
                    "<InputScheme><!--" + std::string(300 * 1024, ' ') +
                        "--><Action Name=\"Use\"><Binding Index=\"2\" Bind=\"Gamepad.buttonEast\" /></Action>"
                        "</InputScheme>",
                    false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The unbound form the game writes itself still reads back beside a skipped unknown control.
TEST_F(StartupOrderTest, UnboundEntriesReadBackBesideSkippedUnknownControls) {
    // Three entries with different fates: an unknown control that is skipped, the word null that
    // is kept as an unbound override, and a path with two dots that is valid.
    WriteOverrides("<InputScheme><Action Name=\"Use\"><Binding Index=\"2\" Bind=\"Gamepad.noSuchButton\" /></Action>"
                   "<Action Name=\"Jump\"><Binding Index=\"2\" Bind=\"null\" /></Action>"
                   "<Action Name=\"Crouch\"><Binding Index=\"2\" Bind=\"XInputController.dpad.right\" /></Action>"
                   "</InputScheme>");
    ReadyFacade();
    auto errors = logs.Errors();
    ASSERT_EQ(errors.size(), 1u) << logs.Dump();
    EXPECT_NE(errors[0].find("'Gamepad.noSuchButton' names no known control"), std::string::npos) << errors[0];
    EXPECT_EQ(InputHandler::CompositeOf("Use")->overridePath, "");
    EXPECT_EQ(InputHandler::CompositeOf("Jump")->overridePath, "null");
    EXPECT_EQ(InputHandler::CompositeOf("Jump")->displayString, "None");
    // Each dot after the tag becomes a slash, so "dpad.right" ends as "dpad/right".
    EXPECT_EQ(InputHandler::CompositeOf("Crouch")->overridePath, "<XInputController>/dpad/right");
    // Both buttons are held together, so the two reads below differ only through the overrides:
    // Use still answers, and Jump, bound to null, does not.
    Hold("<Gamepad>/buttonWest");
    Hold("<Gamepad>/buttonSouth");
    Step();
    EXPECT_TRUE(InputHandler::ReadButton("Use"));  // still on its default
    EXPECT_FALSE(InputHandler::ReadButton("Jump"));
}

// Many bad entries, each with a long name, make one short line, cut between characters.
TEST_F(StartupOrderTest, ManyBadEntriesMakeOneShortError) {
    std::string longName = "x";
    // The single-byte x moves every two-byte character to an odd offset, so cutting the name at an
    // even length would split one. The whole name is 1 + 500 * 2 = 1001 bytes.
    for (int i = 0; i < 500; ++i) longName += "\xC3\xA9";  // two-byte characters, the cut falls inside one
    std::string text = "<InputScheme>";
    // The number at the end makes the names differ, so the 50 entries are not duplicates of one
    // another.
    for (int i = 0; i < 50; ++i) text += "<Action Name=\"" + longName + std::to_string(i) + "\" />";
    text += "</InputScheme>";
    WriteOverrides(text);
    ReadyFacade();
    auto errors = logs.Errors();
    ASSERT_EQ(errors.size(), 1u) << logs.Dump();
    EXPECT_NE(errors[0].find("skipped 50 bad entries"), std::string::npos) << errors[0];
    // Three entries are named and the rest are counted: 50 - 3 = 47.
    EXPECT_NE(errors[0].find("and 47 more"), std::string::npos) << errors[0];
    // Three names at full length would take over 3000 bytes, so this limit holds only if each name
    // is shortened too.
    EXPECT_LT(errors[0].size(), 600u) << errors[0];
    // 0xC3 is the first byte of the two-byte character, so finding it right before the dots would
    // mean the second byte was cut off.
    EXPECT_EQ(errors[0].find("\xC3..."), std::string::npos) << errors[0];  // no half character before the cut
}

// An action asset that does not read leaves the facade without actions, one error naming the
// file, and the same start-up.
struct BadAssetCase {
    const char* name;
    const char* text;
};

// Shares the start-up listener, but has its own expected list, since no binding records can come
// out of a broken asset.
class BadActionAssetTest : public StartupOrderTest, public ::testing::WithParamInterface<BadAssetCase> {};

TEST_P(BadActionAssetTest, StartsWithoutActions) {
    const auto root = tempRoot / "assets";
    std::filesystem::create_directories(root / "Input");
    // The write is asserted because a file that was never written would test a missing asset and
    // not a damaged one.
    ASSERT_TRUE(engine::Files::WriteTextAtomic(root / "Input" / "InputActions.json", GetParam().text).Ok());
    engine::Assets::SetRoot(root);
    Listen();
    MakeFacade();
    RunUntil([&] { return events.size() == 3; }, 10, "start-up events");
    // Start-up still finishes and reports itself ready; the difference from a healthy start is the
    // record count of 0 in place of 19.
    EXPECT_EQ(events, (std::vector<std::string>{"devices", "initialized ready=1", "updated XboxGamepad 0"}));
    auto errors = logs.Errors();
    ASSERT_EQ(errors.size(), 1u) << logs.Dump();
    EXPECT_NE(errors[0].find("InputActions.json"), std::string::npos) << errors[0];
    EXPECT_FALSE(InputHandler::ReadButton("Use"));
    EXPECT_FALSE(InputHandler::CompositeOf("Use"));
}

// The first text is well-formed JSON, but 1e400 is beyond the largest double, about 1.8e308. The
// second has an array where the map's name should be text, and the third is an empty file.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadActionAssetTest,
    ::testing::Values(BadAssetCase{"NumberBeyondDouble", "{\"maps\": [{\"name\": \"Default\", \"x\": 1e400}]}"},
                      BadAssetCase{"NameNotText", "{\"maps\": [{\"name\": [\"Default\"]}]}"},
                      BadAssetCase{"Empty", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupOrderTest, WithoutSerializationSettingsStartsWithDefaults) {
    // Removes the settings object before the facade is created, and the step lets the destruction
    // take effect, so start-up has to manage without it.
    engine::Destroy(&Kestrane::Helpers::SerializationHelper::Instance()->gameObject());
    Step();
    Listen();
    MakeFacade();
    RunUntil([&] { return events.size() == 3; }, 10, "start-up events");
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(logs.Contains("does not found!"));
}

// ---- Device model -----------------------------------------------------------------------------

TEST_F(InputHandlerTest, DeviceChangesKeepOneEntryPerKindAndResetToXbox) {
    InputHandler* h = ReadyFacade();
    std::vector<Device> lastList;
    int statusEvents = 0;
    InputHandler::OnDevicesUpdated.Subscribe([&](const std::vector<Device>& d) { lastList = d; });
    InputHandler::OnDeviceStatusChanged.Subscribe([&](Device, engine::InputDeviceChange) { ++statusEvents; });
    // Set to another kind on purpose, so the check at the end shows that the device changes moved
    // it back to the Xbox pad.
    h->activeDevice = Device::MouseKeyboard;
    engine::Input().DisconnectDevice(pad);
    Step();
    engine::Input().ReconnectDevice(pad);
    Step();
    int second = engine::Input().AddDevice(engine::InputDeviceClass::XInputController);
    Step();
    // The second pad is of a kind already listed, so the list still has one entry.
    EXPECT_EQ(lastList, std::vector<Device>{Device::XboxGamepad});
    // One event each for the disconnect, the reconnect and the added pad, although two of them
    // concern the same device.
    EXPECT_EQ(statusEvents, 3);
    EXPECT_EQ(h->activeDevice, Device::XboxGamepad);
    (void)second;
}

// Unplugging a device takes its kind off the list; a kind with another device still present
// is taken off too, as the list holds kinds, not devices.
TEST_F(InputHandlerTest, AnUnpluggedDeviceKindLeavesTheList) {
    InputHandler* h = ReadyFacade();
    std::vector<std::vector<Device>> lists;
    std::vector<std::pair<Device, engine::InputDeviceChange>> changes;
    InputHandler::OnDevicesUpdated.Subscribe([&](const std::vector<Device>& d) { lists.push_back(d); });
    InputHandler::OnDeviceStatusChanged.Subscribe([&](Device d, engine::InputDeviceChange c) { changes.emplace_back(d, c); });
    const int keyboard = engine::Input().AddDevice(engine::InputDeviceClass::Keyboard);
    const int secondPad = engine::Input().AddDevice(engine::InputDeviceClass::XInputController);
    Step();
    // The kinds stand in the order in which their devices were added.
    EXPECT_EQ(h->connectedDevices, (std::vector<Device>{Device::MouseKeyboard, Device::XboxGamepad}));

    // Makes the keyboard the active device, so that removing it has to move the active device to
    // the kind that is left.
    h->activeDevice = Device::MouseKeyboard;
    engine::Input().RemoveDevice(keyboard);
    Step();
    EXPECT_EQ(h->connectedDevices, std::vector<Device>{Device::XboxGamepad});
    EXPECT_EQ(h->activeDevice, Device::XboxGamepad);
    // Two additions and one removal, the last of which is checked next.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes.back(), std::make_pair(Device::MouseKeyboard, engine::InputDeviceChange::Removed));
    EXPECT_EQ(lists.back(), std::vector<Device>{Device::XboxGamepad});

    engine::Input().DisconnectDevice(secondPad);
    Step();
    EXPECT_TRUE(h->connectedDevices.empty());
    EXPECT_FALSE(InputHandler::MaskInputByDevice(Device::XboxGamepad));  // nothing left to mask by
}

TEST_F(InputHandlerTest, MaskingAndItsFallback) {
    InputHandler* h = ReadyFacade();
    std::vector<Device> masked;
    InputHandler::OnDeviceMasked.Subscribe([&](Device d) { masked.push_back(d); });

    // Nothing listed yet: refused, nothing changes.
    EXPECT_FALSE(InputHandler::MaskInputByDevice(Device::MouseKeyboard));
    EXPECT_TRUE(logs.Contains("Input cannot be masked! The specified device is not connected!"));
    EXPECT_TRUE(masked.empty());

    // With a single kind listed, a request for another kind is accepted. The mask then follows the
    // connected pad, while the stored preference, the active device and the event carry the kind
    // that was asked for.
    h->connectedDevices = {Device::XboxGamepad};
    EXPECT_TRUE(InputHandler::MaskInputByDevice(Device::MouseKeyboard));
    EXPECT_EQ(h->Asset()->BindingMask().value_or(""), "Xbox");  // the connected kind's group
    EXPECT_EQ(engine::Prefs().GetInt("InputController"), 1);   // the requested kind is stored
    EXPECT_EQ(h->activeDevice, Device::MouseKeyboard);
    EXPECT_EQ(masked, std::vector<Device>{Device::MouseKeyboard});

    // With two kinds listed the fallback no longer applies: a listed kind is masked by its own
    // group, and an unlisted one is refused.
    h->connectedDevices = {Device::XboxGamepad, Device::DualshockGamepad};
    EXPECT_TRUE(InputHandler::MaskInputByDevice(Device::DualshockGamepad));
    EXPECT_EQ(h->Asset()->BindingMask().value_or(""), "PS4");
    EXPECT_FALSE(InputHandler::MaskInputByDevice(Device::MouseKeyboard));
    EXPECT_EQ(h->Asset()->BindingMask().value_or(""), "PS4");
    // The refused call also left the preference alone: 2 is from the DualShock request, where
    // mouse and keyboard would have stored 1.
    EXPECT_EQ(engine::Prefs().GetInt("InputController"), 2);
}

}  // namespace
