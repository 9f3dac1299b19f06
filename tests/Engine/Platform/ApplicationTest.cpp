/*
 * Checks the simulated application: the facts it is configured with, the requests it records, and
 * the listeners it notifies about pause, focus and log messages. One test works through the
 * installed global instance, while the other two use a local application whose lifetime they
 * control. Log echo is off during each test and restored afterwards.
 */
#include "Engine/Platform/Application.h"

#include "Engine/Core/Log.h"
#include "Engine/Platform/SimulatedApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Application;
using engine::SimulatedApplication;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { engine::SetLogEcho(false); }
    void TearDown() override {
        // Installing null brings back the desktop default, so a phone set up by one test can't
        // reach the next.
        Application::Install(nullptr);
        engine::SetLogEcho(true);
    }
};

TEST_F(ApplicationTest, ConfiguredFactsDrivePhoneBranchAndActionsAreRecorded) {
    SimulatedApplication::Info info;
    info.platformName = "Android";
    info.version = "1.4.2";
    info.deviceModel = "Pixel Sim";
    info.screenWidth = 1080;
    info.screenHeight = 2400;
    info.screenDpi = 420.0f;
    // The rate is a fraction: 120000 / 1001 is about 119.88 Hz, which an integer couldn't hold.
    info.refreshRate = {120000, 1001};
    Application::Install(std::make_unique<SimulatedApplication>(info));
    Application& app = Application::Instance();
    EXPECT_TRUE(app.IsPhone());
    EXPECT_EQ(app.Version(), "1.4.2");
    EXPECT_EQ(app.DeviceModel(), "Pixel Sim");
    EXPECT_EQ(app.ScreenWidth(), 1080);
    EXPECT_FLOAT_EQ(app.ScreenDpi(), 420.0f);
    EXPECT_NEAR(app.ScreenRefreshRate().Hertz(), 119.88, 0.01);

    // A target of -1 is what reads back before any target has been set.
    EXPECT_EQ(app.TargetFrameRate(), -1);
    app.SetTargetFrameRate(120);
    EXPECT_EQ(app.TargetFrameRate(), 120);
    EXPECT_FALSE(app.IsQuitRequested());
    app.Quit();
    EXPECT_TRUE(app.IsQuitRequested());

    Application::Install(nullptr);
    EXPECT_FALSE(Application::Instance().IsPhone());  // back to the desktop default
}

TEST_F(ApplicationTest, PauseAndFocusListenersHearOnlyChangesInOrder) {
    SimulatedApplication app;
    std::vector<std::string> heard;
    int first = app.AddPauseListener([&](bool p) { heard.push_back(std::string("a:") + (p ? "1" : "0")); });
    app.AddPauseListener([&](bool p) {
        heard.push_back(std::string("b:") + (p ? "1" : "0"));
        // The first listener has already heard this change when it is removed, giving a:1 and b:1.
        // The second change reaches only the other one, giving b:0. Removing it again then must do
        // no harm.
        app.RemovePauseListener(first);  // takes effect after this notice
    });
    app.AddFocusListener([&](bool f) { heard.push_back(std::string("focus:") + (f ? "1" : "0")); });
    app.SetPaused(true);
    app.SetPaused(true);  // no change, no notice
    EXPECT_TRUE(app.IsPaused());
    app.SetPaused(false);
    app.SetFocused(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "b:1", "b:0", "focus:0"}));
}

TEST_F(ApplicationTest, LogMessageEventCarriesTextStackTraceAndLevel) {
    struct Heard {
        std::string text, trace;
        engine::LogLevel level;
    };
    std::vector<Heard> heard;
    int token = 0;
    {
        SimulatedApplication app;
        token = app.AddLogMessageListener([&](std::string_view text, std::string_view trace, engine::LogLevel level) {
            heard.push_back({std::string(text), std::string(trace), level});
        });
        // The listener gets the tag and message joined as "[Game] null reference", with the trace
        // passed separately. The empty tag of the next message adds no brackets.
        engine::LogException("Game", "null reference", "at Door.Open()");
        engine::LogWarning("", "low memory");
        (void)token;
    }
    engine::LogError("Game", "after the application went");  // its listener left with it
    // An assertion that stops the test, since the checks below index the list; a listener that
    // outlived the application would make it 3.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].text, "[Game] null reference");
    EXPECT_EQ(heard[0].trace, "at Door.Open()");
    EXPECT_EQ(heard[0].level, engine::LogLevel::Exception);
    EXPECT_EQ(heard[1].text, "low memory");
    EXPECT_EQ(heard[1].level, engine::LogLevel::Warning);
}

}  // namespace
