/*
 * Checks how binding paths turn into button pictures, and how a UI prompt swaps its picture when
 * the input device changes. The first tests ask the shipped glyph table directly, and the
 * parameterized ones load a damaged table from a temporary asset root. The prompt tests go the
 * whole way: a device change picks a binding index, the binding gives a path, and the table gives
 * the picture's name for an image. For that last part the facade must be ready and hold the glyph
 * table before ChangeDevice is called.
 */
#include "Core/Base/Managers/Input/CrossPlatformSprites.h"
#include "Core/Base/Managers/Input/DeviceVariantObject.h"
#include "tests/Core/Base/Managers/Input/InputHandlerTestFixture.h"

#include "Engine/Core/Assets.h"
#include "Engine/Input/InputActionAsset.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Kestrane::Input::CrossPlatformSprites;

class CrossPlatformSpritesTest : public InputHandlerTest {
protected:
    // The base set-up runs first, and the table is loaded after it. A failed load stops the test
    // here rather than at a null pointer later.
    void SetUp() override {
        InputHandlerTest::SetUp();
        sprites = engine::Assets::Load<CrossPlatformSprites>("Input/CrossPlatformSprites");
        ASSERT_NE(sprites, nullptr);
    }
    std::shared_ptr<CrossPlatformSprites> sprites;
};

struct GlyphCase {
    const char* path;
    Kestrane::Input::InputHandler::Device device;
    const char* sprite;
};

TEST_F(CrossPlatformSpritesTest, PathsToPictures) {
    using D = Kestrane::Input::InputHandler::Device;
    // A keyboard, XInput or DualShock tag settles the glyph set by itself, so "<Keyboard>/e" gives
    // Key_E even for an Xbox pad. The generic Gamepad tag depends on the device argument:
    // buttonSouth is Xbox_A, PS4_Cross, or Key_None for mouse and keyboard. Controls without a
    // picture also end in Key_None.
    const GlyphCase cases[] = {
        {"<Keyboard>/e", D::MouseKeyboard, "Key_E"},
        {"<Keyboard>/e", D::XboxGamepad, "Key_E"},
        {"<Keyboard>/numpad7", D::None, "Key_Key7"},
        {"<Keyboard>/slash", D::None, "Key_NumpadSlash"},
        {"<Keyboard>/E", D::None, "Key_None"},  // case-sensitive
        {"<Keyboard>/rightShift", D::None, "Key_Shift"},
        {"<Gamepad>/buttonSouth", D::XboxGamepad, "Xbox_A"},
        {"<Gamepad>/buttonSouth", D::DualshockGamepad, "PS4_Cross"},
        {"<Gamepad>/buttonSouth", D::MouseKeyboard, "Key_None"},
        {"<Gamepad>/dpad/up", D::XboxGamepad, "Xbox_DpadUp"},
        {"<Gamepad>/buttonSouth", D::Phone, "Xbox_A"},  // the phone's on-screen controls act as an Xbox pad
        {"<Gamepad>/leftStick", D::Phone, "Xbox_LeftStick"},
        {"<XInputController>/start", D::None, "Xbox_Menu"},
        {"<DualShockGamepad>/touchpadButton", D::XboxGamepad, "PS4_Touchpad"},
        {"null", D::XboxGamepad, "Key_None"},
        {"<Mouse>/scroll", D::MouseKeyboard, "Key_None"},
        {"<Mouse>/delta", D::MouseKeyboard, "Mouse_Mouse"},
    };
    for (const GlyphCase& c : cases) EXPECT_EQ(sprites->GetSprite(c.path, c.device), c.sprite) << c.path;
    // A path that merely has no picture is an ordinary answer and logs no error, unlike the path
    // without a tag in the next test.
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(CrossPlatformSpritesTest, APathWithoutDeviceTagIsLoggedAndShowsNone) {
    EXPECT_EQ(sprites->GetSprite("buttonSouth", Kestrane::Input::InputHandler::Device::XboxGamepad), "Key_None");
    EXPECT_TRUE(logs.Contains("The specified binding path is incorrect!"));
    EXPECT_TRUE(logs.Contains("Binding Path: buttonSouth"));
}

// On the phone profile every action of the default map but the shortcuts has a binding, and its glyph is a
// picture, not the empty key.
TEST_F(CrossPlatformSpritesTest, EveryDefaultActionHasAGlyphOnThePhoneProfile) {
    InputHandler* h = ReadyFacade();
    // The phone has to be listed as connected before the mask call, which refuses every device
    // while the list is empty.
    h->connectedDevices = {Device::Phone};
    ASSERT_TRUE(InputHandler::MaskInputByDevice(Device::Phone));
    ASSERT_EQ(InputHandler::CurrentDevice(), Device::Phone);
    for (const auto& action : h->Asset()->FindMap("Default")->Actions()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (action->Name().rfind("Shortcut", 0) == 0) continue;  // the phone has no inventory shortcuts
        auto part = InputHandler::CompositeOf(action->Name());
        // The lookup returns an optional, so it is checked before the binding path is read from
        // it.
        ASSERT_TRUE(part) << action->Name();
        const std::string& glyph = sprites->GetSprite(part->GetBindingPath(), InputHandler::CurrentDevice());
        EXPECT_NE(glyph, sprites->Keyboard.None) << action->Name() << " " << part->GetBindingPath();
        EXPECT_FALSE(glyph.empty()) << action->Name();
    }
}

// A glyph table that does not read as written loses only the bad members, with one error line.
struct BadGlyphTableCase {
    // Doubles as the suffix of the generated test name, where GoogleTest accepts no spaces or
    // punctuation.
    const char* name;
    // Raw JSON placed after the valid Keyboard record, as one more member of the same object.
    const char* fields;
    const char* mentioned;
};

class BadGlyphTableTest : public CrossPlatformSpritesTest, public ::testing::WithParamInterface<BadGlyphTableCase> {};

TEST_P(BadGlyphTableTest, KeepsTheRestAndLogsOnce) {
    const BadGlyphTableCase& c = GetParam();
    const auto root = tempRoot / "assets";
    std::filesystem::create_directories(root / "Input");
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the load below.
    std::ofstream(root / "Input" / "Glyphs.json")
        << "{\"type\": \"CrossPlatformSprites\", \"fields\": {\"Keyboard\": {\"None\": \"Key_None\", \"E\": \"Key_E\"}, "
        << c.fields << "}}";
    // The table held by the fixture was loaded from the earlier root; only loads from here on use
    // the damaged file.
    engine::Assets::SetRoot(root);
    auto loaded = engine::Assets::Load<CrossPlatformSprites>("Input/Glyphs");
    ASSERT_NE(loaded, nullptr) << logs.Dump();
    EXPECT_EQ(loaded->GetSprite("<Keyboard>/e", Device::MouseKeyboard), "Key_E");
    // Both cases leave this member at its empty default: one gives it a number, the other replaces
    // the whole record with an array.
    EXPECT_EQ(loaded->XboxOne.A, "");
    auto errors = logs.Errors();
    ASSERT_EQ(errors.size(), 1u) << logs.Dump();
    EXPECT_NE(errors[0].find(c.mentioned), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadGlyphTableTest,
    ::testing::Values(BadGlyphTableCase{"PictureNotText", "\"XboxOne\": {\"A\": 5}", "A"},
                      BadGlyphTableCase{"SetNotARecord", "\"XboxOne\": [1, 2]", "XboxOne"}),
    [](const auto& info) { return std::string(info.param.name); });

class DeviceVariantObjectTest : public CrossPlatformSpritesTest {
protected:
    // Builds a prompt on the Use action with one entry per device. The index applies to the Xbox
    // pad, while mouse and keyboard use binding 0, so 2 gives the pair 2 and 0. A negative index
    // gives -1 to both, which means no binding at all.
    Vorlun::Systems::DeviceVariantObject* MakeVariant(int index) {
        auto* obj = Spawn("Prompt");
        image = obj->AddComponent<engine::Image>();
        auto* v = obj->AddComponent<Vorlun::Systems::DeviceVariantObject>();
        v->actionReference.ActionMap = "Default";
        v->actionReference.ActionName = "Use";
        v->deviceChangeActions = {{Device::XboxGamepad, index}, {Device::MouseKeyboard, index < 0 ? -1 : 0}};
        return v;
    }
    // "unset" stands for an image that has never been given a sprite, which keeps it apart from a
    // sprite with an empty texture name.
    std::string Glyph() const { return image->sprite ? image->sprite->texture : "unset"; }
    engine::Image* image = nullptr;
};

TEST_F(DeviceVariantObjectTest, ShowsTheBindingGlyphForTheDevice) {
    InputHandler* h = ReadyFacade();
    h->inputSprites = sprites;
    auto* v = MakeVariant(2);
    EXPECT_TRUE(v->ChangeDevice(Device::XboxGamepad));
    EXPECT_EQ(Glyph(), "Xbox_X");
    // Holding the pointer keeps the first sprite alive, so a newly made one could not pass the
    // comparison below by landing at the same address.
    const std::shared_ptr<engine::Sprite> shown = image->sprite;
    EXPECT_TRUE(v->ChangeDevice(Device::MouseKeyboard));
    EXPECT_EQ(Glyph(), "Key_F");
    EXPECT_TRUE(v->ChangeDevice(Device::XboxGamepad));
    EXPECT_EQ(image->sprite, shown);  // one sprite per picture
}

TEST_F(DeviceVariantObjectTest, ATargetWithoutAnImageIsLoggedAndStops) {
    InputHandler* h = ReadyFacade();
    h->inputSprites = sprites;
    auto* v = MakeVariant(2);
    // Sends the icon change to another object, so the image on the prompt itself has to stay
    // untouched.
    v->actionImageObj = Spawn("Bare");
    EXPECT_FALSE(v->ChangeDevice(Device::XboxGamepad));
    EXPECT_TRUE(logs.Contains("Cannot find Image Component for Icon Change!"));
    EXPECT_EQ(Glyph(), "unset");
}

TEST_F(DeviceVariantObjectTest, NoBindingIndexChangesNothingAndDisableOnPcHides) {
    InputHandler* h = ReadyFacade();
    h->inputSprites = sprites;
    auto* v = MakeVariant(-1);
    v->disableOnPC = true;
    v->ChangeDevice(Device::XboxGamepad);
    EXPECT_EQ(Glyph(), "unset");
    v->ChangeDevice(Device::MouseKeyboard);
    // Hiding works without a binding index: the keyboard entry is -1 here and the object is still
    // switched off.
    EXPECT_FALSE(v->gameObject().activeSelf());
    v->ChangeDevice(Device::XboxGamepad);
    EXPECT_FALSE(v->gameObject().activeSelf());  // never shown again by a device change
}

TEST_F(DeviceVariantObjectTest, BrokenReferencesAreLoggedPerEntry) {
    InputHandler* h = ReadyFacade();
    h->inputSprites = sprites;
    auto* v = MakeVariant(7);  // Use has no binding 7
    // A bad entry is logged and the call still answers true, whereas a target without an image
    // makes it answer false.
    EXPECT_TRUE(v->ChangeDevice(Device::XboxGamepad));
    EXPECT_EQ(Glyph(), "unset");
    EXPECT_TRUE(logs.Contains("There was an error setting up device variant object on Prompt"));
}

}  // namespace
