/*
 * Exercises the small SDK helpers for camera scale, device kind, Base64, clipboard and points. The
 * camera and device tests first install a simulated application with a chosen screen size, then
 * compare the helpers' answers with values worked out from that size. The text helpers need no
 * such set-up.
 */
#include "Sdk/Scripts/Extensions/StringExtensions.h"
#include "Sdk/Scripts/Helpers/CameraExtensions.h"
#include "Sdk/Scripts/Helpers/CopyHelper.h"
#include "Sdk/Scripts/Helpers/DeviceHelper.h"
#include "Sdk/Scripts/Helpers/ScaleHelper.h"
#include "Sdk/Scripts/Models/Point.h"

#include "Engine/Core/Transform.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/Clipboard.h"
#include "Engine/Platform/SimulatedApplication.h"
#include "Engine/Rendering/Camera.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Brisel::Sdk::ScaleHelper;

class SdkHelpersTest : public testhost::EngineTest {
protected:
    // The size is half the visible height in world units, so 5 shows 10 units from bottom to top.
    engine::Camera* Camera(engine::Vector3 at, float size) {
        auto* camera = Spawn("Camera")->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = size;
        camera->transform().SetPosition(at);
        return camera;
    }
    static void UseScreen(int width, int height) {
        engine::SimulatedApplication::Info info;
        info.screenWidth = width;
        info.screenHeight = height;
        engine::Application::Install(std::make_unique<engine::SimulatedApplication>(info));
    }
};

TEST_F(SdkHelpersTest, OrthographicCameraSizesFollowTheScreen) {
    UseScreen(1920, 1080);
    engine::Camera* camera = Camera({10, 20, -5}, 5);
    EXPECT_FLOAT_EQ(ScaleHelper::GetWorldScreenHeight(*camera), 10);
    EXPECT_NEAR(ScaleHelper::GetWorldScreenWidth(*camera), 10.0f * 16 / 9, 1e-4f);
    // The rectangle starts at the lower left corner, not the centre: y is 20 - 5 = 15 and x is 10
    // - 8.89 = 1.11.
    engine::Rect seen = ScaleHelper::GetCameraWorldSize(*camera);
    EXPECT_NEAR(seen.x, 10 - 5.0f * 16 / 9, 1e-4f);
    EXPECT_FLOAT_EQ(seen.y, 15);
    EXPECT_NEAR(seen.width, 10.0f * 16 / 9, 1e-4f);
    EXPECT_FLOAT_EQ(seen.height, 10);
    engine::Bounds box = Brisel::Sdk::CameraExtensions::GetBounds(*camera);
    EXPECT_EQ(box.center, engine::Vector3(10, 20, -5));
    EXPECT_NEAR(box.Size().x, 10.0f * 16 / 9, 1e-4f);
    EXPECT_FLOAT_EQ(box.Size().y, 10);

    // A 4-unit sprite needs 17.78 / 4 = 4.44 to fill the width, applied to both axes to keep its
    // shape. A width of zero can't be divided by and gives a scale of 1.
    engine::Vector2 full = ScaleHelper::GetScaleToFullWidth(4, *camera);
    EXPECT_NEAR(full.x, 10.0f * 16 / 9 / 4, 1e-4f);
    EXPECT_EQ(full.x, full.y);
    EXPECT_EQ(ScaleHelper::GetScaleToFullWidth(0, *camera), engine::Vector2(1, 1));

    // Twice the width now visible is asked for, so the size doubles from 5 to 10.
    ScaleHelper::ScaleCameraToNeedWidth(10.0f * 16 / 9 * 2, *camera);
    EXPECT_NEAR(camera->orthographicSize, 10, 1e-4f);
}

// The aspect is width over height, so a zero height has no usable value: widths come out as 0 and
// the camera keeps its size.
TEST_F(SdkHelpersTest, AScreenWithoutHeightLeavesTheCameraAlone) {
    UseScreen(1920, 0);
    engine::Camera* camera = Camera({0, 0, 0}, 5);
    EXPECT_EQ(ScaleHelper::GetWorldScreenWidth(*camera), 0);
    ScaleHelper::ScaleCameraToNeedWidth(20, *camera);
    EXPECT_EQ(camera->orthographicSize, 5);
    EXPECT_EQ(Brisel::Sdk::CameraExtensions::GetBounds(*camera).Size().x, 0);
}

TEST_F(SdkHelpersTest, TabletsArePortraitScreensLessThanOneAndAHalfTimesTaller) {
    struct Case {
        int width, height;
        bool tablet;
    };
    // Height over width is 2.22, 1.33, 0.56 and exactly 1.5. The limit itself is not a tablet, and
    // a landscape screen counts as one.
    for (Case c : {Case{1080, 2400, false}, Case{1536, 2048, true}, Case{1920, 1080, true}, Case{1000, 1500, false}}) {
        UseScreen(c.width, c.height);
        EXPECT_EQ(Brisel::Sdk::DeviceHelper::IsTablet(), c.tablet) << c.width << "x" << c.height;
    }
}

TEST_F(SdkHelpersTest, Base64RoundTripsAndRefusesWhatIsNotBase64) {
    using Brisel::Sdk::StringExtensions;
    // Three bytes fill a group of four characters; two bytes leave the group one short, hence the
    // "=".
    EXPECT_EQ(StringExtensions::ToBase64("abc"), "YWJj");
    EXPECT_EQ(StringExtensions::ToBase64("ab"), "YWI=");
    // The explicit length keeps the zero byte, at which a string built from the bare literal would
    // end. The Cyrillic text covers multi-byte characters.
    const std::string texts[] = {"", "a", "Перед отплытием", std::string("\0x", 2)};
    for (const std::string& text : texts)
        EXPECT_EQ(StringExtensions::FromBase64(StringExtensions::ToBase64(text)), text);
    EXPECT_EQ(StringExtensions::FromBase64("not base64!"), std::nullopt);
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 1);
    logs.Clear();
}

TEST_F(SdkHelpersTest, CopiesToTheClipboard) {
    Brisel::Sdk::CopyHelper::CopyToBuffer("code 42");
    EXPECT_EQ(engine::Clipboard::Instance().Text(), "code 42");
    // Two points built separately must compare equal by their coordinates.
    EXPECT_EQ(Brisel::Sdk::Point(3, -4), Brisel::Sdk::Point(3, -4));
}

}  // namespace
