/*
 * Follows the SDK from start-up to its initialized event, with the terms window, failing services,
 * bad settings and the bundled first scene as variations. A test picks its settings, adds the
 * start-up component, steps frames and then looks at what was recorded: pop-ups seen, times the
 * event was raised, and a journal of controller calls. Settings and scripted service outcomes have
 * to be in place before the start-up component runs. The journal is shared by the whole file and
 * emptied before each test.
 */
#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/SdkSettings/BriselSdkController.h"
#include "Sdk/SdkSettings/BriselSdkInitController.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"
#include "Sdk/TermsFlow/TermsFlowManager.h"
#include "Sdk/UI/Documents/BasePopUpController.h"
#include "Sdk/UI/Documents/TermsFlowUIController.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Platform/GamingServices.h"
#include "Engine/Platform/SimulatedGamingServices.h"
#include "Engine/Storage/Preferences.h"
#include "tests/Sdk/SdkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Brisel::Sdk::BriselSdkManager;
using Brisel::Sdk::MetricsManager;
using Brisel::Sdk::TermsFlowTarget;
using Brisel::Sdk::TermsFlowUIController;

std::vector<std::string> journal;

// Writes each lifecycle call to the journal under its label, so that tests can compare the order
// across several controllers. The label may be set after AddComponent, since the calls come in
// later frames.
class ProbeController : public Brisel::Sdk::BriselSdkController {
public:
    std::string label = "probe";
    bool failInit = false;
    void Init() override {
        // Recorded before the throw, so a failing Init still shows that it was called.
        journal.push_back(label + ".init");
        if (failInit) throw std::runtime_error("no service for " + label);
    }
    void AfterStart() override { journal.push_back(label + ".afterStart"); }
    void AfterDestroy() override { journal.push_back(label + ".afterDestroy"); }
};

class BriselSdkStartUpTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        journal.clear();
        engine::TypeBuilder<ProbeController>(engine::TypeRegistry::Get().Add<ProbeController>("ProbeController"))
            .Base<Brisel::Sdk::BriselSdkController>();
        // Keeps pop-ups only; other observations would upset the tests that expect popUps to be
        // empty.
        observer_ = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            if (kind == engine::ObservationKind::Popup) popUps.push_back(text);
        });
        eventToken_ = BriselSdkManager::InitializedEvent().Subscribe([this] { ++raised; });
    }
    void TearDown() override {
        // The listener captured this fixture, so it has to go before the fixture does.
        engine::RemoveObservationListener(observer_);
        SdkTest::TearDown();
    }

    // Installs a fresh settings asset with this one switch set, replacing the earlier asset. Call
    // it before StartUp.
    void UseTerms(TermsFlowTarget target) {
        sdktest::UseSettings([target](auto& s) { s.TermsFlowSettings.EnableTermsFlow = target; });
    }
    // Only adds the component; start-up goes on over the following frames, so the caller must
    // step. The object is returned so that a test can put more controllers on it.
    engine::GameObject* StartUp() {
        engine::GameObject* sdk = Spawn("SdkServices");
        sdk->AddComponent<Brisel::Sdk::BriselSdkInitController>();
        return sdk;
    }
    int CountQueued(const std::string& type) const {
        int n = 0;
        for (const auto& e : MetricsManager::QueuedEvents()) n += e.Type == type;
        return n;
    }

    std::vector<std::string> popUps;
    int raised = 0;

private:
    int observer_ = 0;
    int eventToken_ = 0;
};

TEST_F(BriselSdkStartUpTest, TermsWindowWaitsForOkThenStoresTheFlagAndRaisesOnce) {
    // The test run counts as Android for the terms: this target opens the window, while the Ios
    // target in the cases further down doesn't.
    UseTerms(TermsFlowTarget::Android);
    StartUp();
    Step(5);

    // The window is shown once; its texts follow as lines of their own.
    ASSERT_FALSE(popUps.empty());
    ASSERT_EQ(popUps.front(), "TermsFlow");
    ASSERT_EQ(std::count(popUps.begin(), popUps.end(), "TermsFlow"), 1);
    EXPECT_FALSE(BriselSdkManager::IsInitialized());
    EXPECT_EQ(raised, 0);
    auto events = MetricsManager::QueuedEvents();
    ASSERT_EQ(CountQueued("OpenPopUp"), 1);
    for (const auto& e : events) {
        if (e.Type != "OpenPopUp") continue;
        EXPECT_EQ(e.SubType, "TermsFlowUIController");
        EXPECT_EQ(e.Value, "TermsFlowManager");
    }

    // Two presses before the window is gone: the second must not raise the event again.
    ASSERT_TRUE(TermsFlowUIController::PressOkOnActiveWindow());
    // Still true, because the window stays active until its closing animation has run. No frame is
    // stepped before the checks below, so the flag, the event and the stored key must all be set
    // by the press itself.
    ASSERT_TRUE(TermsFlowUIController::PressOkOnActiveWindow());
    EXPECT_TRUE(BriselSdkManager::IsInitialized());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(engine::Prefs().GetInt(Brisel::TermsFlowManager::CompleteKey, 0), 1);

    Step(10);  // the window closes after its short shrink
    EXPECT_EQ(engine::FindObjectOfType<TermsFlowUIController>(true), nullptr);
    EXPECT_EQ(Brisel::Sdk::BasePopUpController::ActivePopUp(), nullptr);
    EXPECT_FALSE(TermsFlowUIController::PressOkOnActiveWindow());
    EXPECT_EQ(raised, 1);
}

struct NoWindowCase {
    const char* name;
    TermsFlowTarget target;
    // Stores the completion key before start-up, as if the player had agreed in an earlier run.
    bool accepted;
};

class BriselSdkNoTermsWindowTest : public BriselSdkStartUpTest,
                                   public ::testing::WithParamInterface<NoWindowCase> {};

TEST_P(BriselSdkNoTermsWindowTest, RaisesAsSoonAsServicesAreUp) {
    const NoWindowCase& c = GetParam();
    UseTerms(c.target);
    if (c.accepted) engine::Prefs().SetInt(Brisel::TermsFlowManager::CompleteKey, 1);
    StartUp();
    ASSERT_TRUE(RunUntil([] { return BriselSdkManager::IsInitialized(); }, 10, "start-up"));
    EXPECT_TRUE(popUps.empty());
    EXPECT_EQ(raised, 1);
    // The key may exist only where the test stored it: skipping the window must not be recorded as
    // an acceptance.
    EXPECT_EQ(engine::Prefs().HasKey(Brisel::TermsFlowManager::CompleteKey), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(Cases, BriselSdkNoTermsWindowTest,
                         ::testing::Values(NoWindowCase{"AlreadyAccepted", TermsFlowTarget::Both, true},
                                           NoWindowCase{"Disabled", TermsFlowTarget::Disable, false},
                                           NoWindowCase{"IosOnly", TermsFlowTarget::Ios, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BriselSdkStartUpTest, ControllersRunInitOnceInStartOrderBeforeAndAfterTheEvent) {
    UseTerms(TermsFlowTarget::Disable);
    auto* gaming = dynamic_cast<engine::SimulatedGamingServices*>(&engine::GamingServices::Instance());
    ASSERT_NE(gaming, nullptr);
    // Holds the real start-up open for good, so that the test alone decides when the event is
    // raised.
    gaming->ScriptNeverCompletes();
    engine::GameObject* sdk = StartUp();
    auto* first = sdk->AddComponent<ProbeController>();
    first->label = "first";
    auto* second = Spawn("Other")->AddComponent<ProbeController>();
    second->label = "second";
    Step(3);
    // AfterStart doesn't wait for initialization; Init is still outstanding here.
    EXPECT_EQ(journal, (std::vector<std::string>{"first.afterStart", "second.afterStart"}));

    // Start-up finishing is what the controllers wait for.
    journal.clear();
    // Raising the event doesn't depend on the flag, but controllers that start later go by the
    // flag, so both are set.
    BriselSdkManager::SetIsInitialized(true);
    BriselSdkManager::InitializedEvent().Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"first.init", "second.init"}));

    journal.clear();
    auto* late = Spawn("Late")->AddComponent<ProbeController>();
    late->label = "late";
    Step(3);
    // A controller that starts after initialization gets Init during its own start, hence before
    // AfterStart. For the early ones the order was the other way round.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.init", "late.afterStart"}));

    journal.clear();
    engine::Destroy(&first->gameObject());
    // Destruction shows up in the journal only once a frame has run.
    Step();
    EXPECT_EQ(journal, std::vector<std::string>{"first.afterDestroy"});
}

TEST_F(BriselSdkStartUpTest, RealStartUpRunsEveryEarlyControllerOnce) {
    UseTerms(TermsFlowTarget::Disable);
    engine::GameObject* sdk = StartUp();
    sdk->AddComponent<ProbeController>()->label = "a";
    Spawn("B")->AddComponent<ProbeController>()->label = "b";
    ASSERT_TRUE(RunUntil([] { return BriselSdkManager::IsInitialized(); }, 10, "start-up"));
    Step(5);
    // Both controllers finish starting before the services are up, so the two Init calls come
    // last, in start order.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.afterStart", "b.afterStart", "a.init", "b.init"}));
    EXPECT_EQ(raised, 1);
}

TEST_F(BriselSdkStartUpTest, ASecondStartUpComponentRaisesTheEventAgain) {
    UseTerms(TermsFlowTarget::Disable);
    StartUp();
    Spawn("Probe")->AddComponent<ProbeController>();
    ASSERT_TRUE(RunUntil([] { return BriselSdkManager::IsInitialized(); }, 10, "start-up"));
    StartUp();
    Step(5);
    EXPECT_EQ(raised, 2);
    // Controllers stay subscribed after the first raise, so each further raise runs Init again. An
    // Init has to cope with being called twice.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "probe.init"), 2);
}

TEST_F(BriselSdkStartUpTest, FailingInitAtStartIsReportedAndSkipsTheRest) {
    // Set before the controller exists, so Init runs from its start and not from the event.
    BriselSdkManager::SetIsInitialized(true);
    auto* probe = Spawn("Broken")->AddComponent<ProbeController>();
    probe->failInit = true;
    Step();
    // AfterStart is missing: the exception ends the rest of that controller's start.
    EXPECT_EQ(journal, std::vector<std::string>{"probe.init"});
    EXPECT_TRUE(logs.Contains("[SdkControllerFailInit] Broken (ProbeController"));
    auto events = MetricsManager::QueuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Type, "SdkControllerFailInit");
    // The raw string needs the delimiter j, because the text itself contains a bracket followed by
    // a quote, which would end a plain one.
    EXPECT_EQ(events[0].ParametersValue, R"j({"Name":"Broken (ProbeController)","Exception":"no service for probe"})j");

    // It did not subscribe, so the next raise passes it by.
    journal.clear();
    BriselSdkManager::InitializedEvent().Invoke();
    EXPECT_TRUE(journal.empty());
}

TEST_F(BriselSdkStartUpTest, FailedGamingServicesStopStartUpWithALoggedError) {
    UseTerms(TermsFlowTarget::Disable);
    // Casting to a reference throws if other services are installed, so the test can't go on
    // without its script. It has to be scripted before StartUp.
    dynamic_cast<engine::SimulatedGamingServices&>(engine::GamingServices::Instance()).ScriptFailure("no network");
    StartUp();
    Step(10);
    EXPECT_FALSE(BriselSdkManager::IsInitialized());
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(logs.Contains("no network"));
}

TEST_F(BriselSdkStartUpTest, MissingSettingsAssetIsALoggedErrorNotACrash) {
    // Without a settings object in hand, the next read has to go to the assets, which are cleared
    // and pointed at an empty folder.
    BriselSdkManager::SetSdkSettings(nullptr);
    engine::Assets::Clear();
    engine::Assets::SetRoot(tempRoot);  // an assets folder without the settings
    EXPECT_EQ(BriselSdkManager::SdkSettings(), nullptr);
    EXPECT_TRUE(logs.Contains("[Brisel] BriselSdkSettings was not found, you need activate sdk before use!"));
}

struct SettingsFileCase {
    const char* name;
    const char* document;
    bool reads;        // the asset is there, with the bad member at its default
    const char* told;  // the one error's text
};

class BriselSdkSettingsFileTest : public BriselSdkStartUpTest, public ::testing::WithParamInterface<SettingsFileCase> {};

TEST_P(BriselSdkSettingsFileTest, BadSettingsFileIsOneErrorAndTheSdkGoesOn) {
    const SettingsFileCase& c = GetParam();
    BriselSdkManager::SetSdkSettings(nullptr);
    engine::Assets::Clear();
    engine::Assets::SetRoot(tempRoot);
    {
        // The inner scope closes the file, so its text is on disk before the settings are read.
        std::ofstream file(tempRoot / "BriselSdkSettings.json");
        file << c.document;
    }
    auto first = BriselSdkManager::SdkSettings();
    auto second = BriselSdkManager::SdkSettings();  // telemetry reads it at every flush
    EXPECT_EQ(first != nullptr, c.reads);
    if (first) {
        EXPECT_EQ(first->AppId, "com.brisel.game");
        EXPECT_TRUE(first->MetricsUrl.empty());
    }
    // One error after two reads: the second read must not report the same problem again.
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 1) << logs.Dump();
    EXPECT_TRUE(logs.Contains(c.told)) << logs.Dump();
    MetricsManager::AddEvent("Still");
    auto flush = MetricsManager::FlushAsync();
    Finish(flush);
    // With no settings, or an empty metrics address, there is nowhere to send to, so the flush
    // must leave the event queued and not drop it.
    EXPECT_EQ(MetricsManager::QueuedCount(), 1u);
}

// A number in place of the address is still valid JSON, so just that member falls back to its
// default. 1e400 is beyond a double's limit of about 1.8e308 and fails the whole document, as does
// text that is cut off.
INSTANTIATE_TEST_SUITE_P(
    Documents, BriselSdkSettingsFileTest,
    ::testing::Values(
        SettingsFileCase{"UrlNotText", R"({"type":"BriselSdkSettings","fields":{"AppId":"com.brisel.game","MetricsUrl":5}})",
                         true, "MetricsUrl"},
        SettingsFileCase{"NumberBeyondDouble",
                         R"({"type":"BriselSdkSettings","fields":{"AppId":"com.brisel.game","MetricsUrl":1e400}})", false,
                         "BriselSdkSettings was not found"},
        SettingsFileCase{"Truncated", R"({"type":"BriselSdkSettings","fields":{"AppId":"com.)", false,
                         "BriselSdkSettings was not found"}),
    [](const auto& info) { return std::string(info.param.name); });

// The game's splash router: no SDK type, so a stand-in of that name takes its place here; it
// waits for the same event as the router does.
class SplashRouterStandIn : public engine::Component {
public:
    void OnStart() override {
        token_ = BriselSdkManager::InitializedEvent().Subscribe(*this, [] { journal.push_back("splash.route"); });
    }
    // Ends the subscription made in OnStart, so a raise after the scene is gone can't reach this
    // component.
    void OnDestroy() override { BriselSdkManager::InitializedEvent().Unsubscribe(token_); }

private:
    int token_ = 0;
};

// The bundled first scene starts the SDK: the terms window at first start, then the event once.
TEST_F(BriselSdkStartUpTest, BundledSplashSceneStartsTheSdk) {
    engine::TypeRegistry::Get().Add<SplashRouterStandIn>("SplashSceneController");
    engine::Runtime::Get().SetSceneRegistry({{"Splash", "Scenes/Splash", 0}});
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("Splash"));
    ASSERT_NE(BriselSdkManager::SdkSettings(), nullptr);
    EXPECT_TRUE(BriselSdkManager::SdkSettings()->MetricsUrl.empty());
    EXPECT_TRUE(BriselSdkManager::SdkSettings()->GeolocationUrl.empty());
    Step(5);
    // The window is shown once; its texts follow as lines of their own.
    ASSERT_FALSE(popUps.empty());
    ASSERT_EQ(popUps.front(), "TermsFlow");
    ASSERT_EQ(std::count(popUps.begin(), popUps.end(), "TermsFlow"), 1);
    ASSERT_TRUE(TermsFlowUIController::PressOkOnActiveWindow());
    Step(5);
    EXPECT_TRUE(BriselSdkManager::IsInitialized());
    EXPECT_EQ(raised, 1);
    // Counted apart from raised: this shows that a listener living in the loaded scene was
    // subscribed in time to get the event.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "splash.route"), 1);
    EXPECT_TRUE(MetricsManager::IsRunning());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
