/*
 * Checks the static screen and quality state. The host-side calls, SetSupportedResolutions and
 * SetCurrent, show in the getters at once, while the game-side requests, SetResolution and
 * SetFullScreenMode, wait until a Step ends the frame. Refused values are tested from two sides:
 * the old value still reads back, and a message lands in the log.
 */
#include "Engine/Platform/SimulatedApplication.h"
#include "Engine/Rendering/QualitySettings.h"
#include "Engine/Rendering/Screen.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Screen;
using Mode = Screen::FullScreenMode;

class ScreenTest : public testhost::EngineTest {};

TEST_F(ScreenTest, StartsFromTheApplicationsScreenUntilTheHostSetsIt) {
    engine::SimulatedApplication::Info info;
    info.screenWidth = 2400;
    info.screenHeight = 1080;
    info.refreshRate = {120, 1};
    // Has to come before the first read below, since the getters take their starting size and rate
    // from the installed application.
    engine::Application::Install(std::make_unique<engine::SimulatedApplication>(info));
    EXPECT_EQ(Screen::width(), 2400);
    EXPECT_EQ(Screen::currentResolution().refreshRate, 120);
    ASSERT_EQ(Screen::resolutions().size(), 1u);
    EXPECT_EQ(Screen::resolutions()[0].height, 1080);

    Screen::SetSupportedResolutions({{800, 600, 60}, {1280, 720, 60}});
    // No Step follows: a value set by the host is read back immediately.
    Screen::SetCurrent({1280, 720, 60}, Mode::FullScreenWindow);
    EXPECT_EQ(Screen::resolutions().size(), 2u);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::fullScreenMode(), Mode::FullScreenWindow);
}

TEST_F(ScreenTest, RequestedChangesLandAtTheEndOfTheFrame) {
    Screen::SetCurrent({1920, 1080, 60}, Mode::ExclusiveFullScreen);
    NewScene();
    Screen::SetResolution(1280, 720, Mode::ExclusiveFullScreen);
    // The two requests merge. The size comes from the first and the mode from the second, so the
    // frame ends at 1280 wide and Windowed.
    Screen::SetFullScreenMode(Mode::Windowed);
    EXPECT_TRUE(Screen::HasPendingChange());
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::fullScreenMode(), Mode::ExclusiveFullScreen);
    Step();
    EXPECT_FALSE(Screen::HasPendingChange());
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::currentResolution().refreshRate, 60);  // 0 kept the rate
    EXPECT_EQ(Screen::fullScreenMode(), Mode::Windowed);

    Screen::SetResolution(0, 720, Mode::Windowed);
    EXPECT_FALSE(Screen::HasPendingChange());
    EXPECT_TRUE(logs.Contains("a resolution of 0x720 is refused"));
}

TEST_F(ScreenTest, QualitySwitchesRefuseValuesTheRendererHasNot) {
    engine::QualitySettings::SetAntiAliasing(4);
    engine::QualitySettings::SetAntiAliasing(3);
    EXPECT_EQ(engine::QualitySettings::antiAliasing(), 4);
    // With the refused anti-aliasing value of 3 above, these three refusals make the four errors
    // counted below.
    engine::QualitySettings::SetVSyncCount(5);
    engine::QualitySettings::SetGlobalTextureMipmapLimit(-1);
    engine::QualitySettings::SetShadowDistance(-2);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 1);
    EXPECT_EQ(engine::QualitySettings::globalTextureMipmapLimit(), 0);
    EXPECT_FLOAT_EQ(engine::QualitySettings::shadowDistance(), 150);
    EXPECT_EQ(logs.Errors().size(), 4u);
}

}  // namespace
