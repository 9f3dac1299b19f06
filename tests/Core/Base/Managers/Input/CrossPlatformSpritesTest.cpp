#include "Core/Base/Managers/Input/CrossPlatformSprites.h"
#include "Core/Base/Managers/Input/DeviceVariantObject.h"
#include "Core/Base/Managers/Input/IGlyphImage.h"
#include "tests/Core/Base/Managers/Input/InputHandlerTestFixture.h"

#include "Engine/Core/Assets.h"

#include <gtest/gtest.h>

namespace {

using Kestrane::Input::CrossPlatformSprites;

class GlyphImage : public engine::Component, public Kestrane::Input::IGlyphImage {
public:
    void SetGlyph(const std::string& sprite) override { glyph = sprite; }
    const std::string& Glyph() const override { return glyph; }
    std::string glyph = "unset";
};

class CrossPlatformSpritesTest : public InputHandlerTest {
protected:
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
        {"<XInputController>/start", D::None, "Xbox_Menu"},
        {"<DualShockGamepad>/touchpadButton", D::XboxGamepad, "PS4_Touchpad"},
        {"null", D::XboxGamepad, "Key_None"},
        {"<Mouse>/scroll", D::MouseKeyboard, "Key_None"},
        {"<Mouse>/delta", D::MouseKeyboard, "Mouse_Mouse"},
    };
    for (const GlyphCase& c : cases) EXPECT_EQ(sprites->GetSprite(c.path, c.device), c.sprite) << c.path;
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(CrossPlatformSpritesTest, APathWithoutDeviceTagIsLoggedAndShowsNone) {
    EXPECT_EQ(sprites->GetSprite("buttonSouth", Kestrane::Input::InputHandler::Device::XboxGamepad), "Key_None");
    EXPECT_TRUE(logs.Contains("The specified binding path is incorrect!"));
    EXPECT_TRUE(logs.Contains("Binding Path: buttonSouth"));
}

class DeviceVariantObjectTest : public CrossPlatformSpritesTest {
protected:
    Vorlun::Systems::DeviceVariantObject* MakeVariant(int index) {
        auto* obj = Spawn("Prompt");
        image = obj->AddComponent<GlyphImage>();
        auto* v = obj->AddComponent<Vorlun::Systems::DeviceVariantObject>();
        v->actionReference.ActionMap = "Default";
        v->actionReference.ActionName = "Use";
        v->deviceChangeActions = {{Device::XboxGamepad, index}, {Device::MouseKeyboard, index < 0 ? -1 : 0}};
        return v;
    }
    GlyphImage* image = nullptr;
};

TEST_F(DeviceVariantObjectTest, ShowsTheBindingGlyphForTheDevice) {
    InputHandler* h = ReadyFacade();
    h->inputSprites = sprites;
    auto* v = MakeVariant(2);
    EXPECT_TRUE(v->ChangeDevice(Device::XboxGamepad));
    EXPECT_EQ(image->glyph, "Xbox_X");
    EXPECT_TRUE(v->ChangeDevice(Device::MouseKeyboard));
    EXPECT_EQ(image->glyph, "Key_F");
}

TEST_F(DeviceVariantObjectTest, NoBindingIndexChangesNothingAndDisableOnPcHides) {
    InputHandler* h = ReadyFacade();
    h->inputSprites = sprites;
    auto* v = MakeVariant(-1);
    v->disableOnPC = true;
    v->ChangeDevice(Device::XboxGamepad);
    EXPECT_EQ(image->glyph, "unset");
    v->ChangeDevice(Device::MouseKeyboard);
    EXPECT_FALSE(v->gameObject().activeSelf());
    v->ChangeDevice(Device::XboxGamepad);
    EXPECT_FALSE(v->gameObject().activeSelf());  // never shown again by a device change
}

TEST_F(DeviceVariantObjectTest, BrokenReferencesAreLoggedPerEntry) {
    InputHandler* h = ReadyFacade();
    h->inputSprites = sprites;
    auto* v = MakeVariant(7);  // Use has no binding 7
    EXPECT_TRUE(v->ChangeDevice(Device::XboxGamepad));
    EXPECT_EQ(image->glyph, "unset");
    EXPECT_TRUE(logs.Contains("There was an error setting up device variant object on Prompt"));
}

}  // namespace
