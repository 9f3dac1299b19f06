#include "tests/Core/Base/Managers/Input/InputHandlerTestFixture.h"

#include "Engine/Input/InputActionAsset.h"

#include <gtest/gtest.h>

namespace {

using Kestrane::Input::ActionBinding;
using Device = Kestrane::Input::InputHandler::Device;

class InputRebindTest : public InputHandlerTest {
protected:
    void SetUp() override {
        InputHandlerTest::SetUp();
        InputHandler::OnActionDuplicate.Subscribe([this](const std::string& name) { duplicates.push_back(name); });
        InputHandler::OnRebindCancelled.Subscribe([this] { ++cancelled; });
        InputHandler::OnPrepareRebind.Subscribe([this](const ActionBinding::CompositePart& p) { prepared.push_back(p); });
    }
    // Rebinds binding `index` of `action` to the pad control `control` ("buttonNorth").
    void Rebind(const char* action, int index, const std::string& control) {
        InputHandler::StartInteractiveRebind(action, index);
        Step();
        engine::Input().Press("<Gamepad>/" + control);
        Step();
        engine::Input().Release("<Gamepad>/" + control);
        Step();
    }
    std::vector<std::string> duplicates;
    std::vector<ActionBinding::CompositePart> prepared;
    int cancelled = 0;
};

TEST_F(InputRebindTest, RoundTripThroughTheFile) {
    InputHandler* h = ReadyFacade();
    Rebind("Use", 2, "dpad/right");  // a control no other action uses
    ASSERT_TRUE(duplicates.empty());
    EXPECT_EQ(InputHandler::CompositeOf("Use")->overridePath, "<XInputController>/dpad/right");
    Step();  // the write
    const std::string file = ReadOverrides();
    EXPECT_NE(file.find("<Binding Index=\"2\" Bind=\"XInputController.dpad.right\" />"), std::string::npos) << file;
    EXPECT_NE(file.find("<Binding Index=\"1\" Bind=\"Keyboard.w\" />"), std::string::npos);  // every part is written
    EXPECT_EQ(file.rfind("<InputScheme>", 0), 0u);
    EXPECT_TRUE(logs.Contains("[XML] Inputs was successfully writed!"));

    Restart(h);
    auto part = InputHandler::CompositeOf("Use");
    EXPECT_EQ(part->overridePath, "<XInputController>/dpad/right");
    EXPECT_EQ(part->displayString, "Dpad");
    EXPECT_EQ(InputHandler::CompositeOf("Jump")->overridePath, "");  // unchanged entries are skipped
    Hold("<Gamepad>/dpad/right");
    Step();
    EXPECT_TRUE(InputHandler::ReadButton("Use"));
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(InputRebindTest, NotRebindableBindingsAreRefused) {
    ReadyFacade();
    InputHandler::StartInteractiveRebind("Pause", 2);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(logs.Contains("Rebind Canceled - Action is not rebindable!"));
    Rebind("Use", 2, "start");  // Pause holds it and may not lose it
    EXPECT_TRUE(logs.Contains("An action with the same binding path is not rebindable!"));
    EXPECT_TRUE(prepared.empty());
}

// The generic "<Gamepad>" default of "Examine" and the chosen "<XInputController>" control are
// the same button: the duplicate must be found, and on the Xbox binding, not the PS4 one.
struct DuplicateCase {
    bool keepDuplicate;
    const char* examineOverride;
};

class DuplicatePromptTest : public InputRebindTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicatePromptTest, AcceptingRebindsAndUnbindsUnlessKept) {
    ReadyFacade();
    Rebind("Use", 2, "buttonNorth");
    ASSERT_EQ(duplicates, std::vector<std::string>{"Examine"});
    EXPECT_EQ(cancelled, 0);  // the duplicate question ends listening without a cancel notice
    ASSERT_TRUE(InputHandler::duplicateContexts[1]);
    EXPECT_EQ(InputHandler::duplicateContexts[1]->bindingIndex, 2);

    InputHandler::ManageRewriteDuplicate(true, GetParam().keepDuplicate);
    EXPECT_EQ(InputHandler::CompositeOf("Use")->overridePath, "<XInputController>/buttonNorth");
    EXPECT_EQ(InputHandler::CompositeOf("Examine")->overridePath, GetParam().examineOverride);
    if (!GetParam().keepDuplicate) {
        EXPECT_EQ(InputHandler::CompositeOf("Examine")->displayString, "None");
    }
    EXPECT_EQ(InputHandler::CompositeOfGroup("Examine", "PS4")->overridePath, "");
}

INSTANTIATE_TEST_SUITE_P(Keep, DuplicatePromptTest,
                         ::testing::Values(DuplicateCase{false, "null"}, DuplicateCase{true, ""}),
                         [](const auto& info) { return std::string(info.param.keepDuplicate ? "Kept" : "Unbound"); });

TEST_F(InputRebindTest, CompositePartDuplicateNamesThePart) {
    ReadyFacade();
    InputHandler* h = InputHandler::Instance();
    h->activeDevice = Device::MouseKeyboard;
    std::string other;
    int index = -1;
    EXPECT_TRUE(h->ContainsBindingPath("<Keyboard>/w", "Jump", 0, &other, &index));
    EXPECT_EQ(other, "Move");
    EXPECT_EQ(index, 1);

    // The question the player sees names the action and the part.
    h->Asset()->SetBindingMask("PC");
    engine::Input().AddDevice(engine::InputDeviceClass::Keyboard);
    Step();
    InputHandler::StartInteractiveRebind("Jump", 0);
    Step();
    engine::Input().Press("<Keyboard>/w");
    Step();
    EXPECT_EQ(duplicates, std::vector<std::string>{"Move Up"});
    ASSERT_TRUE(InputHandler::duplicateContexts[1]);
    EXPECT_EQ(InputHandler::duplicateContexts[1]->action, "Move");
    EXPECT_EQ(InputHandler::duplicateContexts[1]->bindingIndex, 1);
}

// A second start while one listens replaces it; the replaced one's end must not hand the
// gameplay actions back while the new one still listens.
TEST_F(InputRebindTest, ASecondStartKeepsGameplayDisabledUntilItEnds) {
    InputHandler* h = ReadyFacade();
    InputHandler::StartInteractiveRebind("Jump", 2);
    Step();
    InputHandler::StartInteractiveRebind("Use", 2);
    EXPECT_EQ(cancelled, 1);  // the first listening ended
    EXPECT_FALSE(h->Asset()->IsEnabled());
    Step(2);
    EXPECT_FALSE(h->Asset()->IsEnabled());
    ASSERT_NE(h->rebindOperation, nullptr);

    Hold("<Gamepad>/dpad/right");
    Step();
    EXPECT_TRUE(h->Asset()->IsEnabled());  // the new one's own end gives the actions back
    EXPECT_EQ(h->rebindOperation, nullptr);
    EXPECT_EQ(InputHandler::CompositeOf("Use")->overridePath, "<XInputController>/dpad/right");
    EXPECT_EQ(InputHandler::CompositeOf("Jump")->overridePath, "");
    EXPECT_EQ(cancelled, 2);  // prepared, then the end of listening
}

// Choosing the default control again removes the override, so the file keeps the default's
// form and the next start-up reads no override back. A pad reports its own layout for a
// generic default.
struct DefaultAgainCase {
    const char* name;
    const char* mask;  // empty: the start-up mask ("Xbox")
    Device device;
    const char* action;
    int index;
    const char* other;       // first rebind, to an unused control
    const char* again;       // the default control, as the device reports it
    const char* stored;      // the binding's entry in the file afterwards
    const char* defaultPath;
};

class DefaultAgainTest : public InputRebindTest, public ::testing::WithParamInterface<DefaultAgainCase> {};

TEST_P(DefaultAgainTest, RemovesTheOverride) {
    const DefaultAgainCase& c = GetParam();
    InputHandler* h = ReadyFacade();
    if (*c.mask) {
        h->Asset()->SetBindingMask(c.mask);
        h->activeDevice = c.device;
        engine::Input().AddDevice(engine::InputDeviceClass::Keyboard);
        Step();
    }
    auto rebindTo = [&](const char* path) {
        InputHandler::StartInteractiveRebind(c.action, c.index);
        Step();
        engine::Input().Press(path);
        Step();
        engine::Input().Release(path);
        Step();
    };
    rebindTo(c.other);
    ASSERT_TRUE(h->Asset()->FindAction("Default", c.action)->Bindings()[c.index].overridePath.has_value());
    rebindTo(c.again);
    ASSERT_TRUE(duplicates.empty());
    EXPECT_FALSE(h->Asset()->FindAction("Default", c.action)->Bindings()[c.index].overridePath.has_value());
    EXPECT_EQ(InputHandler::CompositeOf(c.action, c.index)->overridePath, c.defaultPath);
    Step(2);  // the writes
    const std::string file = ReadOverrides();
    EXPECT_NE(file.find("<Binding Index=\"" + std::to_string(c.index) + "\" Bind=\"" + c.stored + "\" />"),
              std::string::npos)
        << file;

    Restart(h);
    EXPECT_EQ(InputHandler::CompositeOf(c.action, c.index)->overridePath, "");
    EXPECT_FALSE(h->Asset()->FindAction("Default", c.action)->Bindings()[c.index].overridePath.has_value());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DefaultAgainTest,
    ::testing::Values(DefaultAgainCase{"Pad", "", Device::XboxGamepad, "Use", 2, "<Gamepad>/dpad/right",
                                       "<Gamepad>/buttonWest", "Gamepad.buttonWest", "<Gamepad>/buttonWest"},
                      DefaultAgainCase{"Keyboard", "PC", Device::MouseKeyboard, "Use", 0, "<Keyboard>/g",
                                       "<Keyboard>/f", "Keyboard.f", "<Keyboard>/f"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputRebindTest, RefusingDropsEveryPendingChange) {
    InputHandler* h = ReadyFacade("Default", true);
    Rebind("Jump", 2, "dpad/right");
    Rebind("Jump", 2, "rightStickPress");  // preparing twice keeps one entry, the second path
    ASSERT_EQ(h->preparedRebinds.size(), 1u);
    EXPECT_EQ(h->preparedRebinds[0].overridePath, "<XInputController>/rightStickPress");
    EXPECT_EQ(ReadOverrides(), "<missing>");  // nothing written while applying manually
    Rebind("Use", 2, "buttonNorth");
    ASSERT_EQ(duplicates.size(), 1u);
    InputHandler::ManageRewriteDuplicate(false);
    EXPECT_TRUE(h->preparedRebinds.empty());
    InputHandler::ApplyChanges();
    Step(3);
    EXPECT_EQ(ReadOverrides(), "<missing>");
}

TEST_F(InputRebindTest, ChoosingTheDefaultAgainRemovesTheOverride) {
    InputHandler* h = ReadyFacade("Default", true);
    h->PrepareRebind(InputHandler::RebindContext("Use", 2, "<Gamepad>/buttonWest"));
    InputHandler::ApplyChanges();
    EXPECT_EQ(InputHandler::CompositeOf("Use")->overridePath, "<Gamepad>/buttonWest");
    EXPECT_FALSE(h->Asset()->FindAction("Default", "Use")->Bindings()[2].overridePath.has_value());
}

TEST_F(InputRebindTest, QuickAppliesLeaveTheLastOneOnDisk) {
    InputHandler* h = ReadyFacade("Default", true);
    for (const char* control : {"<Gamepad>/dpad/right", "<Gamepad>/rightStickPress", "<Gamepad>/buttonEast"}) {
        h->PrepareRebind(InputHandler::RebindContext("Jump", 2, control));
        InputHandler::ApplyChanges();
    }
    Step(3);
    const std::string file = ReadOverrides();
    EXPECT_NE(file.find("Bind=\"Gamepad.buttonEast\""), std::string::npos) << file;
}

TEST_F(InputRebindTest, AFailedWriteKeepsTheOldFileAndIsReportedAsAFailure) {
    InputHandler* h = ReadyFacade("Default", true);
    WriteOverrides("<InputScheme />");
    engine::Files::SetFailBeforeRenameForTesting(true);
    bool result = true;
    h->PrepareRebind(InputHandler::RebindContext("Jump", 2, "<Gamepad>/dpad/right"));
    h->PackAndWriteOverrides([&](bool ok) { result = ok; });
    Step(3);
    EXPECT_FALSE(result);
    EXPECT_EQ(ReadOverrides(), "<InputScheme />");
    EXPECT_FALSE(logs.Contains("successfully writed"));
    EXPECT_TRUE(logs.Contains("the previous file is kept"));
}

}  // namespace
