/*
 * Checks that the splash scene waits for the SDK to finish starting and then opens the scene that
 * fits the player's tutorial progress. Each route case sets the progress and the SDK state first,
 * then starts the splash, and if needed completes the SDK start-up by hand. The initialized
 * event's listener count shows whether the splash has subscribed and whether it has let go again.
 */
#include "Root/Common/SplashSceneController.h"

#include "Root/Train/Scripts/TrainManager.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Brisel::Sdk::BriselSdkManager;
using Root::Common::SplashSceneController;
using Root::Train::Scripts::TrainManager;

// A splash scene with the component over empty target scenes.
class SplashSceneControllerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Runtime& rt = engine::Runtime::Get();
        rt.SetSceneRegistry({{"Splash", "", 0}, {"ShipStartScene", "", 1}, {"StreetScene", "", 2}});
        // Reports success without building anything, so a load completes with an empty scene and
        // the tests can judge by its name alone.
        rt.SetSceneBuilder([](const engine::SceneEntry&, engine::Scene&, std::string&) { return true; });
        NewScene("Splash");
        // The flag is static state, so it is cleared here to keep a value set by an earlier test
        // from skipping the wait.
        BriselSdkManager::SetIsInitialized(false);
    }
    // Call this after the progress and SDK flag are set, since its one Step already runs the
    // splash's start-up and may change the scene.
    void StartSplash() {
        splash = Spawn("Splash")->AddComponent<SplashSceneController>();
        Step();
    }
    // The start-up's completion, as the SDK does it.
    static void FinishSdkStartUp() {
        // The flag goes up before the event, so a listener that checks it during the call sees the
        // SDK as ready.
        BriselSdkManager::SetIsInitialized(true);
        BriselSdkManager::InitializedEvent().Invoke();
    }
    std::string SceneName() const { return engine::Runtime::Get().activeScene()->name(); }

    SplashSceneController* splash = nullptr;
};

// Only step 0 with the tutorial not ended leads to ShipStartScene; step 2, or step 0 with ended
// true, leads to StreetScene.
struct RouteCase {
    const char* name;
    int step;
    bool ended;
    bool sdkReady;  // start-up already finished when the splash starts
    const char* expected;
};

class SplashRouteTest : public SplashSceneControllerTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(SplashRouteTest, WaitsForTheSdkThenOpensTheScene) {
    const RouteCase& c = GetParam();
    TrainManager::SetCurrentStep(c.step);
    TrainManager::SetIsTrainEnded(c.ended);
    if (c.sdkReady) BriselSdkManager::SetIsInitialized(true);
    // Taken before the splash starts and compared as a difference, so listeners that were already
    // there don't matter.
    const int listeners = BriselSdkManager::InitializedEvent().Count();
    StartSplash();
    if (!c.sdkReady) {
        Step(120);  // no time limit: the splash stays as long as start-up runs
        EXPECT_EQ(SceneName(), "Splash");
        EXPECT_EQ(BriselSdkManager::InitializedEvent().Count(), listeners + 1);
        FinishSdkStartUp();
        // One frame for the requested load to happen. The splash object goes with its scene, so
        // the splash pointer must not be used afterwards.
        Step();
    }
    EXPECT_EQ(SceneName(), c.expected);
    EXPECT_EQ(BriselSdkManager::InitializedEvent().Count(), listeners);  // the splash is gone, and its listener
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Routes, SplashRouteTest,
    ::testing::Values(RouteCase{"FirstStartWhileTheSdkStarts", 0, false, false, "ShipStartScene"},
                      RouteCase{"LaterStartAtStepTwo", 2, false, false, "StreetScene"},
                      RouteCase{"AfterTheTutorial", 0, true, false, "StreetScene"},
                      RouteCase{"SdkReadyAtStepZero", 0, false, true, "ShipStartScene"},
                      RouteCase{"SdkReadyAtStepOne", 1, false, true, "StreetScene"}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(SplashSceneControllerTest, ASplashGoneBeforeTheSdkLoadsNothing) {
    const int listeners = BriselSdkManager::InitializedEvent().Count();
    StartSplash();
    // Destroyed while still waiting; after the next frame its listener must be off the event, or
    // the Invoke below would call into an object that is gone.
    engine::Destroy(&splash->gameObject());
    Step();
    EXPECT_EQ(BriselSdkManager::InitializedEvent().Count(), listeners);
    FinishSdkStartUp();
    Step();
    EXPECT_EQ(SceneName(), "Splash");
    // The scene name alone would miss a load that was requested but not yet carried out, so the
    // pending state is checked too.
    EXPECT_FALSE(engine::Runtime::Get().IsSceneLoadPending());
}

}  // namespace
