/*
 * Opens pop-up windows in a simulated engine, advances frames with Step and presses elements
 * through a test driver, then checks the reported texts, the active slot and the moment the host
 * object goes. PopUpTest records pop-up observations; TermsWindowTest adds the bundled assets,
 * while BasePopUpTest points the asset root at a temporary directory and writes small layouts
 * there. The helpers create a window with ShowPopUp, initialise it and run one frame before a test
 * presses anything. Closing takes several frames when there is a panel to shrink, so tests follow
 * the host through a checked reference. The last two tests cover how UIInitializeController
 * starts.
 */
#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"
#include "Sdk/SdkSettings/BriselSdkSettings.h"
#include "Sdk/UI/Documents/BasePopUpController.h"
#include "Sdk/UI/Documents/PopUpInitializer.h"
#include "Sdk/UI/Documents/ScaledPanel.h"
#include "Sdk/UI/Documents/TermsFlowUIController.h"
#include "Sdk/UI/Documents/UIInitializeController.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Core/Time.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/SimulatedUrlOpener.h"
#include "Engine/Platform/UrlOpener.h"
#include "Engine/UIDocument/UIDocument.h"
#include "Engine/UIDocument/UIDocumentTestDriver.h"
#include "tests/Sdk/SdkTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Brisel::Sdk::BasePopUpController;
using Brisel::Sdk::MetricsManager;
using Brisel::Sdk::PopUpInitializer;
using Brisel::Sdk::ScaledPanel;
using Brisel::Sdk::TermsFlowUIController;
using engine::UIDocumentTestDriver;

// With the probe layout the panel covers 960 by 480 in the middle of a 1920 by 1080 screen, so
// this point lands on Root.
constexpr engine::Vector2 Backdrop{10, 10};  // a screen corner, outside every panel

class PopUpTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        NewScene();
        // The listener captures this fixture, so its id is kept and it must be removed before the
        // fixture is destroyed. Other kinds of observation are dropped here.
        observer_ = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            if (kind == engine::ObservationKind::Popup) popUps.push_back(text);
        });
    }
    void TearDown() override {
        // Removed ahead of the base teardown, so nothing reported during that teardown is added to
        // popUps.
        engine::RemoveObservationListener(observer_);
        SdkTest::TearDown();
    }
    // A root of our own, holding the host template and the layouts a test writes.
    void UseOwnAssets(const std::string& hostTemplate = R"({"id": 1, "name": "EmptyUiPopUp",
        "components": [{"type": "UIDocument", "fields": {"sortingOrder": 100}}]})") {
        // Can be called again within a test: the existing directory is accepted, the template is
        // overwritten and layouts written earlier stay in place.
        assetsRoot = tempRoot / "assets";
        std::filesystem::create_directories(assetsRoot);
        engine::Assets::SetRoot(assetsRoot);
        Write("EmptyUiPopUp.json", hostTemplate);
    }
    // Needs UseOwnAssets first, because with an empty assetsRoot the file would land in the
    // working directory. An existing file is replaced, and a path in a subdirectory is not
    // created.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(assetsRoot / path, std::ios::binary) << text;
    }
    // Matches the whole text, so "TermsFlow" does not count "TermsFlow closed".
    int CountPopUps(const std::string& text) const {
        int n = 0;
        for (const auto& p : popUps) n += p == text;
        return n;
    }
    static int CountQueued(const std::string& type) {
        int n = 0;
        for (const auto& e : MetricsManager::QueuedEvents()) n += e.Type == type;
        return n;
    }
    // The cast is to a reference, so a different opener throws std::bad_cast instead of yielding
    // null.
    static const engine::SimulatedUrlOpener& Urls() {
        return dynamic_cast<const engine::SimulatedUrlOpener&>(engine::UrlOpener::Instance());
    }

    std::filesystem::path assetsRoot;
    std::vector<std::string> popUps;

private:
    int observer_ = 0;
};

// The terms window from the bundled assets.
class TermsWindowTest : public PopUpTest {
protected:
    void SetUp() override {
        PopUpTest::SetUp();
        sdktest::UseSettings([](auto& s) {
            s.PrivacyPolicyUrl = "https://brisel.test/privacy-policy/APP/";
            s.TermsOfServiceUrl = "https://brisel.test/terms-and-conditions/";
        });
    }
    // Returns null when the host could not be created; in that case neither the callback nor the
    // host reference is set.
    TermsFlowUIController* Open() {
        window = PopUpInitializer::ShowPopUp<TermsFlowUIController>("TermsFlowManager");
        if (!window) return nullptr;
        host = engine::Ref<engine::GameObject>(window->gameObject());
        // Notes whether the host was still usable at the moment of completion, which could not be
        // told afterwards. An object already marked for destruction counts as gone.
        window->Init([this] {
            ++completed;
            hostAliveAtCompletion = host.IsValid() && !host->IsPendingDestroy();
        });
        Step();
        return window;
    }
    // A plain pointer that dangles once the host is destroyed. After a close has run its course,
    // ask host instead.
    TermsFlowUIController* window = nullptr;
    engine::Ref<engine::GameObject> host;
    int completed = 0;
    bool hostAliveAtCompletion = false;
};

TEST_F(TermsWindowTest, ShowsItsTextsOnAHostOfItsOwnAndQueuesOneOpening) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(window->gameObject().name(), "UiPopUp");
    ASSERT_TRUE(window->Document.IsValid());
    EXPECT_EQ(window->Document.Get(), window->gameObject().GetComponent<engine::UIDocument>());
    EXPECT_EQ(BasePopUpController::ActivePopUp(), window);
    EXPECT_TRUE(window->CloseOnlyByButton());

    ASSERT_FALSE(popUps.empty());
    // The layout name is reported first, then each text as "name: text".
    EXPECT_EQ(popUps.front(), "TermsFlow");
    for (const char* line : {"TermsFlow: Before you sail", "TermsFlow: Privacy Policy", "TermsFlow: Terms of Use",
                             "TermsFlow: OK"})
        EXPECT_EQ(CountPopUps(line), 1) << line;

    // Exactly one event is required here, so the loop below is sure to check one and cannot pass
    // on an empty queue.
    ASSERT_EQ(CountQueued("OpenPopUp"), 1);
    for (const auto& e : MetricsManager::QueuedEvents()) {
        if (e.Type != "OpenPopUp") continue;
        // The subtype is the controller's type, while the value is the string handed to ShowPopUp.
        EXPECT_EQ(e.SubType, "TermsFlowUIController");
        EXPECT_EQ(e.Value, "TermsFlowManager");
    }
    // The panel is fitted into the screen and drawn above the game.
    auto* panel = window->Document->rootVisualElement().Find<ScaledPanel>("PopUpPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->style().scale.x, 0);
    EXPECT_EQ(panel->style().scale, engine::Vector2(panel->CalculateScale().x, panel->CalculateScale().y));
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(TermsWindowTest, OnlyOkClosesItAndTheLinksOpenTheirPagesAnyNumberOfTimes) {
    ASSERT_NE(Open(), nullptr);
    // The press does reach an element, yet closes nothing, since this window reports
    // CloseOnlyByButton.
    ASSERT_TRUE(UIDocumentTestDriver::PressAt(Backdrop));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(UIDocumentTestDriver::PressNamed("PrivacyButton"));
        ASSERT_TRUE(UIDocumentTestDriver::PressNamed("TermsButton"));
    }
    // Ten frames are about 167 ms, well beyond the 70 ms a close takes, so a close begun by one of
    // the presses would have ended by now.
    Step(10);
    EXPECT_FALSE(window->IsClosing());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Urls().Opened(), (std::vector<std::string>{
                                   "https://brisel.test/privacy-policy/APP/", "https://brisel.test/terms-and-conditions/",
                                   "https://brisel.test/privacy-policy/APP/", "https://brisel.test/terms-and-conditions/"}));
}

TEST_F(TermsWindowTest, OkCompletesOnceBeforeTheHostGoesAbout70MsLater) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(TermsFlowUIController::PressOkOnActiveWindow());
    // The second press is still delivered but must not run the completion again, so completed
    // stays at 1.
    ASSERT_TRUE(TermsFlowUIController::PressOkOnActiveWindow());  // the button is still there
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(hostAliveAtCompletion);
    EXPECT_TRUE(window->IsClosing());
    EXPECT_TRUE(window->LiveTokenSource().IsCancellationRequested());

    Step(4);  // 67 ms
    EXPECT_TRUE(host.IsValid());
    EXPECT_EQ(CountPopUps("TermsFlow closed"), 0);
    // Six frames in all make 100 ms, which passes the 70 ms mark that four frames had not reached.
    Step(2);
    EXPECT_FALSE(host.IsValid());
    EXPECT_EQ(CountPopUps("TermsFlow closed"), 1);
    EXPECT_EQ(BasePopUpController::ActivePopUp(), nullptr);
    EXPECT_FALSE(TermsFlowUIController::PressOkOnActiveWindow());
    EXPECT_EQ(completed, 1);
}

TEST_F(TermsWindowTest, ClosingWaitsForTimeToRun) {
    ASSERT_NE(Open(), nullptr);
    engine::Time::SetTimeScale(0);
    ASSERT_TRUE(TermsFlowUIController::PressOkOnActiveWindow());
    // Half a second of frames at time scale 0 adds nothing to the close, which shows that it
    // counts scaled time.
    Step(30);
    EXPECT_TRUE(host.IsValid());
    engine::Time::SetTimeScale(1);
    Step(6);
    EXPECT_FALSE(host.IsValid());
}

TEST_F(TermsWindowTest, WithoutSettingsTheLinksFailWithALoggedErrorAndOkStillWorks) {
    // A root holding the window but no settings asset.
    auto bare = tempRoot / "bare";
    std::filesystem::create_directories(bare);
    for (const char* file : {"TermsFlow.xml", "EmptyUiPopUp.json"})
        std::filesystem::copy(std::filesystem::path(SHIPWRECK_ASSETS_DIR) / file, bare / file);
    engine::Assets::SetRoot(bare);
    // Takes away the settings made in SetUp, so that the links have no address to open.
    Brisel::Sdk::BriselSdkManager::SetSdkSettings(nullptr);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(UIDocumentTestDriver::PressNamed("PrivacyButton"));
    EXPECT_TRUE(Urls().Opened().empty());
    EXPECT_TRUE(logs.Contains("BriselSdkSettings was not found")) << logs.Dump();
    ASSERT_TRUE(TermsFlowUIController::PressOkOnActiveWindow());
    EXPECT_EQ(completed, 1);
    logs.Clear();
}

// Windows of the base class on layouts written by the tests.
class ProbeWindow : public BasePopUpController {};

// Root is the backdrop and PopUpPanel the part that is fitted and shrunk; the base class works
// with these two names. The panel's own size and both percentages decide the fitted scale.
constexpr const char* PanelLayout = R"(<Layout>
  <VisualElement name="Root" style="width: 100%; height: 100%; background-color: #00000080; justify-content: center; align-items: center">
    <Brisel.Sdk.ScaledPanel name="PopUpPanel" percent-of-parent-axis="50" max-percent-of-another-axis="50" style="width: 400px; height: 200px">
      <VisualElement name="Content" style="width: 100%; height: 100%"/>
    </Brisel.Sdk.ScaledPanel>
  </VisualElement>
</Layout>)";

class BasePopUpTest : public PopUpTest {
protected:
    void SetUp() override {
        PopUpTest::SetUp();
        // The probe type is registered with its base class before a test asks ShowPopUp for it.
        engine::TypeBuilder<ProbeWindow>(engine::TypeRegistry::Get().Add<ProbeWindow>("ProbeWindow"))
            .Base<BasePopUpController>();
        UseOwnAssets();
        Write("Probe.xml", PanelLayout);
    }
    // The flag and OnClose are set before Init, because Init is where the window may take the
    // active slot. A window whose layout is missing is still returned, so callers that care check
    // IsShown.
    ProbeWindow* Show(const std::string& layout = "Probe", bool ignoreActive = false) {
        auto* w = PopUpInitializer::ShowPopUp<ProbeWindow>("Test");
        if (!w) return nullptr;
        w->SetIgnoreActivePopUp(ignoreActive);
        w->OnClose = [this] { ++closes; };
        w->Init(layout);
        Step();
        return w;
    }
    // Counts OnClose calls from every window opened by Show, one for each Close call, not one for
    // each destroyed host.
    int closes = 0;
};

TEST_F(BasePopUpTest, TheBackdropClosesAndThePanelDoesNot) {
    ProbeWindow* w = Show();
    ASSERT_NE(w, nullptr);
    engine::Ref<engine::GameObject> host(w->gameObject());
    ASSERT_TRUE(UIDocumentTestDriver::PressNamed("Content"));
    Step(10);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(host.IsValid());

    ASSERT_TRUE(UIDocumentTestDriver::PressAt(Backdrop));
    // OnClose runs during the press itself; the host follows only after the shrink.
    EXPECT_EQ(closes, 1);
    Step(10);
    EXPECT_FALSE(host.IsValid());
}

TEST_F(BasePopUpTest, ClosingShrinksThePanelFromItsFittedScaleAndClearsTheBackdrop) {
    ProbeWindow* w = Show();
    ASSERT_NE(w, nullptr);
    auto& root = *w->Document->rootVisualElement().FindByName("Root");
    auto& panel = *w->Document->rootVisualElement().Find<ScaledPanel>("PopUpPanel");
    const float fitted = panel.style().scale.x;  // min(0.5 × 1920 / 400, 0.5 × 1080 / 200)
    // The width allows 960 / 400 = 2.4 and the height 540 / 200 = 2.7; the smaller one keeps the
    // panel within both limits.
    EXPECT_NEAR(fitted, 2.4f, 1e-4f);

    w->Close();
    // Both changes are made inside Close, before another frame runs.
    EXPECT_EQ(root.style().backgroundColor, engine::Color(1, 1, 1, 0));
    EXPECT_FALSE(panel.IsEnabled);
    Step(2);  // under half of the 70 ms
    // Two frames are about 33 ms of 70, so an even shrink would leave near 0.52 of 2.4, or 1.26.
    // The bounds of 2.16 and 0.96 prove it is under way without fixing the exact curve.
    EXPECT_LT(panel.style().scale.x, fitted * 0.9f);
    EXPECT_GT(panel.style().scale.x, fitted * 0.4f);
    EXPECT_EQ(panel.style().scale.x, panel.style().scale.y);

    // Closing again restarts the shrink from the full fitted scale; both end with the one host.
    w->Close();
    EXPECT_EQ(closes, 2);
    Step(1);
    // One frame after the restart an even shrink leaves about 0.76. Had the first one carried on,
    // 50 ms would have passed and about 0.29 would remain.
    EXPECT_GT(panel.style().scale.x, fitted * 0.7f);
    Step(10);
    // OnClose ran twice, but the host ends once and so is reported once.
    EXPECT_EQ(CountPopUps("Probe closed"), 1);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(BasePopUpTest, AWindowIgnoringTheActiveSlotNeitherTakesNorClearsIt) {
    ProbeWindow* first = Show();
    ASSERT_EQ(BasePopUpController::ActivePopUp(), first);
    ProbeWindow* ignoring = Show("Probe", true);
    EXPECT_EQ(BasePopUpController::ActivePopUp(), first);
    ignoring->Close();
    Step(10);
    EXPECT_EQ(BasePopUpController::ActivePopUp(), first);

    // A newer window takes the slot; closing the older one leaves it there.
    ProbeWindow* newer = Show();
    EXPECT_EQ(BasePopUpController::ActivePopUp(), newer);
    first->Close();
    Step(10);
    EXPECT_EQ(BasePopUpController::ActivePopUp(), newer);
}

TEST_F(BasePopUpTest, WithoutRootOrPanelTheWindowShowsAndClosesInTheSameFrame) {
    // The layout has neither Root nor PopUpPanel, so there is nothing to fit, press as a backdrop
    // or shrink.
    Write("Bare.xml", R"(<Layout><Label name="Text" text="Plain"/></Layout>)");
    ProbeWindow* w = Show("Bare");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(CountPopUps("Bare: Plain"), 1);
    ASSERT_TRUE(UIDocumentTestDriver::PressNamed("Text"));  // no backdrop to close it
    EXPECT_EQ(closes, 0);
    engine::Ref<engine::GameObject> host(w->gameObject());
    w->Close();
    // A single frame is enough here, unlike the several needed when a panel shrinks.
    Step();
    EXPECT_FALSE(host.IsValid());
}

TEST_F(BasePopUpTest, SortOrderAndVisibility) {
    ProbeWindow* low = Show();
    ProbeWindow* high = Show();
    // Both windows start from the template's order of 100, so raising the older one puts it above
    // the newer.
    low->SetSortOrder(500);
    EXPECT_EQ(low->Document->sortingOrder, 500);
    // The higher order takes a press on the backdrop both share.
    ASSERT_TRUE(UIDocumentTestDriver::PressAt(Backdrop));
    EXPECT_TRUE(low->IsClosing());
    EXPECT_FALSE(high->IsClosing());

    auto& content = *high->Document->rootVisualElement().FindByName("Content");
    BasePopUpController::ChangeVisible(content, false);
    EXPECT_FALSE(content.style().visible);
    // Hiding also sets display to None, which takes the element out of the layout as well as out
    // of sight.
    EXPECT_EQ(content.style().display, engine::Style::Display::None);
    BasePopUpController::ChangeVisible(content, true);
    EXPECT_TRUE(content.isShown());
}

TEST_F(BasePopUpTest, BrokenAssetsAreLoggedAndShowNothing) {
    ProbeWindow* w = Show("Missing");
    // The host template is intact, so a controller exists; it is Init that fails, leaving the
    // active slot empty.
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsShown());
    EXPECT_TRUE(popUps.empty());
    EXPECT_EQ(BasePopUpController::ActivePopUp(), nullptr);
    EXPECT_TRUE(logs.Contains("pop-up layout \"Missing\" is missing")) << logs.Dump();
    w->Close();  // nothing to animate: the host goes
    Step();
    // Emptied between the stages, so each Contains below can match only what its own stage logged.
    logs.Clear();

    UseOwnAssets(R"({"id": 1, "name": "EmptyUiPopUp"})");
    Write("Probe.xml", PanelLayout);
    // Without this the template loaded earlier could be served from the cache and the new file
    // would go unread.
    engine::SceneLoader::ClearCache();
    w = Show();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsShown());
    EXPECT_TRUE(logs.Contains("has no UIDocument")) << logs.Dump();
    logs.Clear();

    std::filesystem::remove(assetsRoot / "EmptyUiPopUp.json");
    engine::SceneLoader::ClearCache();
    // With no template there is no host to carry a controller, so the failure shows as null before
    // any Init.
    EXPECT_EQ(PopUpInitializer::ShowPopUp<ProbeWindow>("Test"), nullptr);
    EXPECT_TRUE(logs.Contains("the pop-up host template \"EmptyUiPopUp\" is missing")) << logs.Dump();
    logs.Clear();
}

using Brisel::Sdk::UIInitializeController;

TEST_F(PopUpTest, UIInitializeControllerWithoutADocumentStartsAtOnceAndNeverRaises) {
    int raised = 0;
    UIInitializeController::OnUIInitialized().Subscribe([&] { ++raised; });
    auto* c = Spawn("UI")->AddComponent<UIInitializeController>();
    Step(3);
    EXPECT_TRUE(UIInitializeController::IsStarted());
    // The controller switches itself off once its work is done.
    EXPECT_FALSE(c->enabled());
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(engine::Application::Instance().TargetFrameRate(), 120);
}

TEST_F(PopUpTest, UIInitializeControllerRaisesOnceAfterTheFirstLayout) {
    int raised = 0;
    bool laidOutWhenRaised = false;
    auto* object = Spawn("UI");
    auto* document = object->AddComponent<engine::UIDocument>();
    auto* c = object->AddComponent<UIInitializeController>();
    // The controller is told about the document through this field before its first frame; the
    // test above leaves it unset.
    c->Document = engine::Ref<engine::UIDocument>(document);
    UIInitializeController::OnUIInitialized().Subscribe([&] {
        ++raised;
        // The width is above zero only after a layout pass, so this records whether the event came
        // too early.
        laidOutWhenRaised = document->rootVisualElement().worldBound().width > 0;
    });
    Step();  // started; the layout runs after this frame's callbacks
    EXPECT_FALSE(UIInitializeController::IsStarted());
    EXPECT_EQ(raised, 0);
    Step(5);
    EXPECT_TRUE(UIInitializeController::IsStarted());
    // Five further frames leave time for a repeat, so a count of 1 also shows that the event is
    // not raised every frame.
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(laidOutWhenRaised);
    EXPECT_FALSE(c->enabled());
}

}  // namespace
