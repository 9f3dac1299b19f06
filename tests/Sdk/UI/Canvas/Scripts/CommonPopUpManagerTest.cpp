/*
 * Drives the SDK's canvas and its countdown window through a simulated scene. Activating the
 * start-up component creates the canvas, which the pop-up manager then needs before it can open a
 * window. The countdown advances with scaled engine time, updates a label and a slider, calls back
 * once and closes. The tests watch this from three sides: the live window, the list of active UI
 * controllers, and the popup observations gathered by the fixture. Time scale and the observation
 * listener are global, so the fixture puts them back after each test.
 */
#include "Sdk/UI/Canvas/AutoAd/AutoAdUIController.h"
#include "Sdk/UI/Canvas/Scripts/CanvasUIController.h"
#include "Sdk/UI/Canvas/Scripts/CanvasUIInitController.h"
#include "Sdk/UI/Canvas/Scripts/CommonPopUpManager.h"

#include "Engine/Core/Observations.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Brisel::Sdk::UI::Canvas::AutoAd::AutoAdUIController;
using Brisel::Sdk::UI::Canvas::Scripts::CanvasUIController;
using Brisel::Sdk::UI::Canvas::Scripts::CanvasUIInitController;
using Brisel::Sdk::UI::Canvas::Scripts::CommonPopUpManager;

// Shared ground for the window tests: it records popup observations in order and offers lookups
// that go through the pop-up manager's current canvas.
class CanvasWindowsTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        observer = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            if (kind == engine::ObservationKind::Popup) popups.push_back(text);
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to be removed before the fixture is
        // destroyed. The time scale is reset too, as a failed assertion can leave a test early
        // while it is still zero.
        engine::RemoveObservationListener(observer);
        engine::Time::SetTimeScale(1.0f);
        EngineTest::TearDown();
    }
    // The start-up component with its fields set before it is created, as a scene file would.
    CanvasUIInitController* AddInit(bool createEventSystem, engine::GameObject* parent = nullptr) {
        engine::GameObject* host = Spawn("SdkUi");
        host->SetActive(false);
        auto* init = host->AddComponent<CanvasUIInitController>();
        init->createEventSystemIfNotExists = createEventSystem;
        if (parent) init->parentForCanvas = engine::Ref<engine::GameObject>(parent);
        host->SetActive(true);
        return init;
    }
    // Looks the canvas up afresh on each call, so it gives null before start-up and after the
    // canvas has been destroyed.
    engine::GameObject* SdkCanvas() const {
        engine::Transform* canvas = CommonPopUpManager::CanvasObject();
        return canvas ? &canvas->gameObject() : nullptr;
    }
    // Null means either that there is no canvas or that no countdown window is open on it.
    AutoAdUIController* Countdown() const {
        engine::GameObject* canvas = SdkCanvas();
        return canvas ? canvas->GetComponentInChildren<AutoAdUIController>() : nullptr;
    }

    int observer = 0;
    std::vector<std::string> popups;
};

struct EventSystemCase {
    std::string name;
    bool sceneHasOne;
    bool createIfMissing;
    bool sdkOneActive;
};

class CanvasInitEventSystemTest : public CanvasWindowsTest, public ::testing::WithParamInterface<EventSystemCase> {};

TEST_P(CanvasInitEventSystemTest, ActivatesTheCanvasEventSystemOnlyWhereNeededAndAllowed) {
    const EventSystemCase& c = GetParam();
    NewScene();
    // The scene's own event system must exist before the start-up component wakes, because that is
    // when the decision to activate another one is made.
    if (c.sceneHasOne) Spawn("SceneEvents")->AddComponent<engine::EventSystem>();
    AddInit(c.createIfMissing);

    engine::GameObject* canvas = SdkCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->name(), "BriselSdkCanvas");
    // With no parent given, the canvas goes under the object that carries the start-up component.
    EXPECT_EQ(canvas->parent()->name(), "SdkUi");
    engine::GameObject* events = canvas->Find("EventSystem");
    ASSERT_NE(events, nullptr);
    // The canvas contains its event system object in each of these cases; only the active flag
    // tells whether it is in use. With creation off and none in the scene, it stays inactive and
    // no event system exists at all.
    EXPECT_EQ(events->activeSelf(), c.sdkOneActive);
    EXPECT_EQ(engine::EventSystem::Exists(), c.sceneHasOne || c.sdkOneActive);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, CanvasInitEventSystemTest,
    ::testing::Values(EventSystemCase{"SceneHasOneAlready", true, true, false},
                      EventSystemCase{"NoneInTheScene", false, true, true},
                      EventSystemCase{"NoneAndCreationOff", false, false, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(CanvasWindowsTest, TheCanvasGoesUnderTheGivenParent) {
    engine::GameObject* ui = Spawn("UiRoot");
    AddInit(true, ui);
    ASSERT_NE(SdkCanvas(), nullptr);
    EXPECT_EQ(SdkCanvas()->parent(), ui);
    EXPECT_NE(SdkCanvas()->GetComponent<engine::Canvas>(), nullptr);
}

struct CountdownCase {
    int time;
    std::vector<std::string> labels;
};

class AutoAdCountdownTest : public CanvasWindowsTest, public ::testing::WithParamInterface<CountdownCase> {};

// Follows one countdown from opening to removal. The text is the remaining time rounded up to
// whole seconds, so it ends on "1" and not on "0".
TEST_P(AutoAdCountdownTest, CountsWholeSecondsDownThenFinishesAndCloses) {
    const CountdownCase& c = GetParam();
    AddInit(true);
    std::vector<std::string> shownLabels;
    int finished = 0;
    double finishedAt = 0;
    std::string labelAtEnd;
    float sliderAtEnd = 0;
    // These references are filled only after ShowAdsTimer returns. That works because a positive
    // time never calls back during the call itself; the lambda reads them by reference at the end.
    engine::Ref<engine::TextLabel> label;
    engine::Ref<engine::Slider> slider;
    CommonPopUpManager::ShowAdsTimer(
        [&] {
            ++finished;
            finishedAt = engine::Time::time();
            // Label and slider are read inside the callback, while the window still exists, since
            // it is gone a step later.
            labelAtEnd = label->text();
            sliderAtEnd = slider->value();
        },
        c.time);
    AutoAdUIController* window = Countdown();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(CanvasUIController::ActiveUIControllers(), std::vector<CanvasUIController*>{window});
    label = window->secondLeftLabel;
    slider = window->timerSlider;
    ASSERT_TRUE(label.IsValid());
    ASSERT_TRUE(slider.IsValid());

    Step();
    EXPECT_NEAR(slider->value(), 0.01f / static_cast<float>(c.time), 0.01f);  // starts near 0.01 / time
    // The limit is 240 steps for a time of 3, so a countdown that never finishes ends in a failed
    // check and not in an endless loop.
    for (int frame = 0; frame < 60 * (c.time + 1) && finished == 0; ++frame) {
        // A text is stored only when it differs from the last one, which turns many frames into a
        // short list such as 3, 2, 1.
        if (shownLabels.empty() || shownLabels.back() != label->text()) shownLabels.push_back(label->text());
        Step();
    }
    EXPECT_EQ(labelAtEnd, "1");  // also at the very end
    EXPECT_FLOAT_EQ(sliderAtEnd, 1.0f);
    EXPECT_EQ(shownLabels, c.labels);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(finishedAt, c.time, 0.02);
    EXPECT_TRUE(CanvasUIController::ActiveUIControllers().empty());

    // The controller leaves the active list as soon as the countdown finishes, but the window
    // object is checked for removal only after another step.
    Step();
    EXPECT_EQ(Countdown(), nullptr);
    // The observations must come in this order: opened, one entry for each label text, closed. For
    // a time of 2 that makes four entries.
    std::vector<std::string> expected{"AutoAdUIPrefab"};
    for (const auto& text : c.labels) expected.push_back("SecondLeftLabel: " + text);
    expected.push_back("AutoAdUIPrefab closed");
    EXPECT_EQ(popups, expected);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(Times, AutoAdCountdownTest,
                         ::testing::Values(CountdownCase{3, {"3", "2", "1"}}, CountdownCase{2, {"2", "1"}}),
                         [](const auto& info) { return std::to_string(info.param.time) + "Seconds"; });

// After 0.5 s the label shows 2.5 s left as "3". Ten seconds at scale zero add nothing, and
// another 2.6 s bring the scaled total to 3.1 s, past the default time.
TEST_F(CanvasWindowsTest, TheCountdownStandsStillAtTimeScaleZero) {
    AddInit(true);
    int finished = 0;
    CommonPopUpManager::ShowAdsTimer([&] { ++finished; });
    StepSeconds(0.5);
    engine::Time::SetTimeScale(0.0f);
    StepSeconds(10);
    ASSERT_NE(Countdown(), nullptr);
    EXPECT_EQ(Countdown()->secondLeftLabel->text(), "3");
    EXPECT_EQ(finished, 0);
    engine::Time::SetTimeScale(1.0f);
    StepSeconds(2.6);
    EXPECT_EQ(finished, 1);
}

TEST_F(CanvasWindowsTest, ATimeOfZeroOrLessFinishesAtOnceWithoutAWindow) {
    AddInit(true);
    int finished = 0;
    CommonPopUpManager::ShowAdsTimer([&] { ++finished; }, 0);
    CommonPopUpManager::ShowAdsTimer([&] { ++finished; }, -2);
    // Both callbacks have already run before any step, so callers must expect a re-entrant call
    // when the time is zero or negative.
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(Countdown(), nullptr);
    Step();
    EXPECT_TRUE(popups.empty());
    EXPECT_TRUE(logs.Errors().empty());
}

// Covers the manager before start-up, after its canvas is destroyed, and with a window name it
// cannot open.
TEST_F(CanvasWindowsTest, WindowsNeedALiveCanvas) {
    int finished = 0;
    EXPECT_EQ(CommonPopUpManager::Init("AutoAdUIPrefab"), nullptr);
    EXPECT_TRUE(logs.Contains("[CommonPopUpManager] You need SetCanvas before user CommonPopUpManager"));

    AddInit(true);
    ASSERT_NE(CommonPopUpManager::CanvasObject(), nullptr);
    engine::Destroy(SdkCanvas());
    Step();
    EXPECT_EQ(CommonPopUpManager::CanvasObject(), nullptr);
    // Clearing the log drops the message from the first Init call, so the count below belongs to
    // ShowAdsTimer alone.
    logs.Clear();
    CommonPopUpManager::ShowAdsTimer([&] { ++finished; });
    EXPECT_EQ(logs.Count("You need SetCanvas before user CommonPopUpManager"), 1);
    // Without a canvas the callback is not run, neither at once nor as a fallback, so a caller
    // waiting for it gets only the logged message.
    EXPECT_EQ(finished, 0);

    // A window that cannot be made is one error, not a crash.
    AddInit(true);
    EXPECT_EQ(CommonPopUpManager::Init("NoSuchWindow"), nullptr);
    EXPECT_TRUE(logs.Contains("cannot open the window \"NoSuchWindow\""));
}

// Destroying the canvas after 1 s of a countdown also ends its callback: 5 more seconds pass the
// default time, yet nothing fires and no controller stays listed as active.
TEST_F(CanvasWindowsTest, AWindowGoneWithItsSceneGetsNoLateStep) {
    AddInit(true);
    int finished = 0;
    CommonPopUpManager::ShowAdsTimer([&] { ++finished; });
    StepSeconds(1);
    engine::Destroy(SdkCanvas());
    StepSeconds(5);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(CanvasUIController::ActiveUIControllers().empty());
}

}  // namespace
