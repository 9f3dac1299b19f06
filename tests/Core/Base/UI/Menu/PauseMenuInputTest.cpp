/*
 * Checks where the Apply and Cancel buttons go while the game is paused, depending on the open
 * panel, its events' switch and a pending rebind. The fixture adds one panel with events and one
 * without, and counts what the events raise. A single parameterized test then runs each row of the
 * table through the same path: pause, open a panel if one is named, set the switches, tap, compare
 * the counters and the pause state.
 */
#include "Core/Base/UI/Menu/TabPanelEvents.h"
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The menu's Apply and Cancel inputs in a paused game scene: they go to the open panel's events,
// and Cancel on the general page resumes.
class PauseMenuInputTest : public GameManagerTest {
protected:
    void Configure(Manager&) override {
        engine::GameObject* settings = Panel("SettingsPanel", false);
        events = settings->AddComponent<TabPanelEvents>();
        events->OnApply.AddListener([this] { ++applied; });
        events->OnCancel.AddListener([this] { ++cancelled; });
        menu->panelViewDatas.push_back({"Settings", settings, {}, true, events});
        // The fifth field is left out, so this panel has no events to pass the inputs to.
        menu->panelViewDatas.push_back({"Plain", Panel("PlainPanel", false), {}, false});
    }
    TabPanelEvents* events = nullptr;
    int applied = 0;
    int cancelled = 0;
};

struct RouteCase {
    const char* name;
    const char* panel;  // empty: the general page
    // Set on the Settings panel's events in every row, even when that panel is not the open one.
    bool canInvoke;
    bool rebindPending;
    const char* control;
    int applied;
    int cancelled;
    bool stillPaused;
};

class MenuInputRouteTest : public PauseMenuInputTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(MenuInputRouteTest, GoesToTheOpenPanelOrResumes) {
    const RouteCase& c = GetParam();
    Tap("<Gamepad>/start");
    ASSERT_TRUE(manager->isPaused);
    if (*c.panel) menu->ShowPanel(c.panel);
    // Both switches are set after the tap that pauses, so they act only on the control under test.
    events->SetInvokeEnable(c.canInvoke);
    menu->rebindPending = c.rebindPending;
    // Cleared here so that the log check below covers just the tap of this row.
    logs.Clear();
    Tap(c.control);
    EXPECT_EQ(applied, c.applied);
    EXPECT_EQ(cancelled, c.cancelled);
    EXPECT_EQ(manager->isPaused, c.stillPaused);
    EXPECT_EQ(logs.Contains("Game resumed"), false);  // the runner's line is an observation, not a log
}

constexpr const char* Apply = "<Gamepad>/buttonNorth";
constexpr const char* Cancel = "<Gamepad>/buttonEast";

// Only the first row ends unpaused. The rebind row for Cancel repeats it with the prompt pending,
// and the same button then leaves the game paused. The names become test names, so they must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Routes, MenuInputRouteTest,
    ::testing::Values(RouteCase{"CancelOnTheGeneralPageResumes", "", true, false, Cancel, 0, 0, false},
                      RouteCase{"CancelWithAPanelOnlyRaisesItsCancel", "Settings", true, false, Cancel, 0, 1, true},
                      RouteCase{"ApplyWithAPanel", "Settings", true, false, Apply, 1, 0, true},
                      RouteCase{"ApplyOnTheGeneralPageDoesNothing", "", true, false, Apply, 0, 0, true},
                      RouteCase{"DisabledEventsSwallowCancel", "Settings", false, false, Cancel, 0, 0, true},
                      RouteCase{"DisabledEventsSwallowApply", "Settings", false, false, Apply, 0, 0, true},
                      RouteCase{"APanelWithoutEventsKeepsThePause", "Plain", true, false, Cancel, 0, 0, true},
                      RouteCase{"ARebindPromptSwallowsCancel", "", true, true, Cancel, 0, 0, true},
                      RouteCase{"ARebindPromptSwallowsApply", "Settings", true, true, Apply, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
