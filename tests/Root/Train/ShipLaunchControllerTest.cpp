/*
 * Follows the ship launch from the lever to the street on the engine's scaled clock. After Launch
 * the calm shake starts at 1 s, the siren with a strong shake and a red pulse at 6 s, and the fade
 * to black at 10 s; the crash scene loads at 11.3 s and leads to the street 15 s later. The tests
 * step frames up to such a moment and inspect tweens, overlays, sound count and active scene.
 * Others pause the clock, refuse the launch, drop the fade time or destroy the launcher midway. A
 * second fixture loads the lever from scene data to check that its events reach the launch methods
 * by name.
 */
#include "Root/Train/Scripts/ShipLaunchController.h"

#include "Core/Base/Animation/AnimationEvent.h"
#include "Core/Base/Interact/Misc/Events/InteractEvents.h"
#include "Root/Train/Scripts/TrainManager.h"
#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Core/Time.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Image.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using Brisel::Sdk::MetricsManager;
using Root::Train::Scripts::ShipLaunchController;
using Root::Train::Scripts::TrainManager;

// The lever's layer before the launch. It differs from 0, the layer a launch sets, so the change
// can be seen.
constexpr int InteractLayer = 8;

// The crash scene as the road meets it: a camera and the cut-scene component.
const char* CrashSceneJson = R"({"objects": [
    {"id": 1, "name": "Camera", "tag": "MainCamera", "position": [0, 1.6, 0], "components": [{"type": "Camera"}]},
    {"id": 2, "name": "Crash", "components": [{"type": "ShipCrashCatSceneController"}]}]})";

int EventsOfType(const std::string& type) {
    int n = 0;
    for (const auto& e : MetricsManager::QueuedEvents()) n += e.Type == type;
    return n;
}

// The bridge built in code: the main camera, the HUD's red overlay and black fade panel, and the
// lever with its animator, audio source and the launch component.
class ShipLaunchControllerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Runtime& rt = engine::Runtime::Get();
        rt.SetSceneRegistry({{"ShipStartScene", "", 0}, {"ShipCrashScene", "", 1}, {"StreetScene", "", 2}});
        // Only the crash scene gets content from the JSON text; the other scenes succeed and stay
        // empty. A failed load hands its reason on through the error text.
        rt.SetSceneBuilder([](const engine::SceneEntry& entry, engine::Scene& scene, std::string& error) {
            if (entry.name != "ShipCrashScene") return true;
            engine::LoadReport report =
                engine::SceneLoader::LoadJson(engine::JsonValue::parse(CrashSceneJson), "ShipCrashScene.json", scene);
            error = report.failure;
            return report.ok;
        });
        NewScene("ShipStartScene");
        camera = Spawn("MainCamera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        engine::GameObject* hud = Spawn("HUD");
        red = Spawn("RedBackground", hud)->AddComponent<engine::Image>();
        red->color = engine::Color::Red();
        fade = Spawn("FadePanel", hud)->AddComponent<engine::Image>();
        // Black with alpha 0 and switched off: the fade has to activate the panel and then raise
        // its alpha.
        fade->color = engine::Color(0, 0, 0, 0);
        fade->gameObject().SetActive(false);
        lever = Spawn("LaunchControl");
        lever->SetLayer(InteractLayer);
        animator = lever->AddComponent<engine::Animator>();
        // Off at first, so that a test can tell when StartAnimation switches it on.
        animator->SetEnabled(false);
        source = lever->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        launch = lever->AddComponent<ShipLaunchController>();
        // A clip without content is enough, because the tests count one-shot plays and do not look
        // at the sound.
        launch->sirenClip = std::make_shared<engine::AudioClip>();
        launch->redBackground = red;
        launch->Animator = animator;
        launch->FadePanel = fade;
        // Lets the components start. The red overlay was left active above, and the first test
        // expects it to be hidden after this step.
        Step();
    }

    void StartLaunch() {
        launch->Launch();
        // Read with no Step in between, so the launch itself counts as second 0 for the times
        // checked later.
        launchedAt = engine::Time::time();
    }
    double SinceLaunch() const { return engine::Time::time() - launchedAt; }
    // Steps until `seconds` of scaled time have passed since the launch.
    void StepTo(double seconds) {
        // Stops at the first frame at or after the wanted time, so it can overshoot by up to a
        // frame. The guard ends the loop when the clock stands still, as at time scale 0.
        for (int guard = 0; SinceLaunch() < seconds && guard < 100000; ++guard) Step();
    }
    std::string SceneName() const { return engine::Runtime::Get().activeScene()->name(); }

    engine::GameObject* camera = nullptr;
    engine::Image* red = nullptr;
    engine::Image* fade = nullptr;
    engine::GameObject* lever = nullptr;
    engine::Animator* animator = nullptr;
    engine::AudioSource* source = nullptr;
    ShipLaunchController* launch = nullptr;
    double launchedAt = 0;
};

TEST_F(ShipLaunchControllerTest, RunsShakeSirenPulseAndFadeOnTheClockThenLoadsTheCrash) {
    EXPECT_FALSE(red->gameObject().activeSelf());  // hidden from the start
    launch->StartAnimation();
    EXPECT_TRUE(animator->enabled());

    StartLaunch();
    EXPECT_EQ(EventsOfType("StartShipLaunch"), 1);
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(TrainManager::CurrentStep(), 1);
    // The lever leaves its layer in the same call, before any of the waits.
    EXPECT_EQ(lever->layer(), 0);

    StepTo(0.9);
    // The first wait lasts 1 s, so at 0.9 s there must be no shake yet.
    EXPECT_EQ(launch->_shakeAnimation, nullptr);
    ASSERT_TRUE(RunUntil([&] { return launch->_shakeAnimation != nullptr; }, 30, "the first shake"));
    EXPECT_NEAR(SinceLaunch(), 1.0, 0.03);
    // Holding a shared pointer keeps this tween readable after the launcher has replaced it with
    // the strong one.
    std::shared_ptr<engine::ShakeTween> calm = launch->_shakeAnimation;
    EXPECT_TRUE(calm->IsActive());
    EXPECT_TRUE(calm->IsTargeting(*camera));
    EXPECT_FLOAT_EQ(calm->strength(), 0.05f);
    EXPECT_FLOAT_EQ(calm->Duration(), 5.0f);
    EXPECT_EQ(calm->Loops(), engine::Tween::Endless);
    EXPECT_EQ(calm->ease(), engine::Ease::Linear);
    EXPECT_EQ(calm->vibrato(), 10);
    EXPECT_FLOAT_EQ(calm->randomness(), 90.0f);
    EXPECT_FALSE(calm->fadeOut());
    EXPECT_EQ(calm->randomnessMode(), engine::ShakeRandomness::Full);

    StepTo(5.9);
    EXPECT_TRUE(calm->IsActive());
    EXPECT_FALSE(red->gameObject().activeSelf());
    EXPECT_EQ(source->oneShotCount(), 0);
    // The siren phase is recognised by the launcher swapping its shake tween, due 5 s after the
    // first: 1 + 5 = 6.
    ASSERT_TRUE(RunUntil([&] { return launch->_shakeAnimation != calm; }, 30, "the siren"));
    const double sirenAt = SinceLaunch();
    EXPECT_NEAR(sirenAt, 6.0, 0.05);
    // The calm shake must be stopped when the strong one takes over, or both would move the camera
    // at once.
    EXPECT_FALSE(calm->IsActive());
    std::shared_ptr<engine::ShakeTween> strong = launch->_shakeAnimation;
    ASSERT_NE(strong, nullptr);
    EXPECT_TRUE(strong->IsActive());
    EXPECT_TRUE(strong->IsTargeting(*camera));
    EXPECT_FLOAT_EQ(strong->strength(), 0.3f);
    EXPECT_FLOAT_EQ(strong->Duration(), 2.0f);
    EXPECT_EQ(strong->Loops(), engine::Tween::Endless);
    EXPECT_EQ(strong->ease(), engine::Ease::Linear);
    EXPECT_FALSE(strong->fadeOut());
    EXPECT_EQ(source->oneShotCount(), 1);
    EXPECT_TRUE(red->gameObject().activeSelf());
    ASSERT_NE(launch->_sequence, nullptr);
    EXPECT_TRUE(launch->_sequence->IsActive());
    EXPECT_EQ(launch->_sequence->Loops(), engine::Tween::Endless);

    // The pulse: 0.7 after its first second, 1 after its second, and again in the next cycle.
    struct PulseProbe {
        double at;
        float alpha;
    };
    // One cycle lasts 2 s: alpha falls from 1 to 0.7 in the first second and is back at 1 after
    // the next. The probe at 3 s lies in the second cycle and proves that the pulse repeats.
    for (const PulseProbe& probe : {PulseProbe{1.0, 0.7f}, PulseProbe{2.0, 1.0f}, PulseProbe{3.0, 0.7f}}) {
        StepTo(sirenAt + probe.at);
        EXPECT_NEAR(red->color.a, probe.alpha, 0.02f) << "pulse at +" << probe.at << " s";
    }

    StepTo(9.9);
    EXPECT_FALSE(fade->gameObject().activeSelf());
    ASSERT_TRUE(RunUntil([&] { return fade->gameObject().activeSelf(); }, 30, "the fade"));
    const double fadeAt = SinceLaunch();
    // The fade is due 4 s after the siren: 6 + 4 = 10. The allowed error grows with each phase,
    // because a wait ends on a frame at or after its due time and the lateness adds up.
    EXPECT_NEAR(fadeAt, 10.0, 0.07);
    EXPECT_LT(fade->color.a, 0.05f);
    StepTo(fadeAt + 0.65);
    EXPECT_NEAR(fade->color.a, 0.5f, 0.04f);  // halfway through 1.3 s
    StepTo(fadeAt + 1.25);
    EXPECT_EQ(SceneName(), "ShipStartScene");
    // At 1.25 s of a 1.3 s fade the load must not have been requested yet, so the picture is black
    // before the scene changes.
    EXPECT_FALSE(engine::Runtime::Get().IsSceneLoadPending());

    ASSERT_TRUE(RunUntil([] { return engine::Runtime::Get().IsSceneLoadPending(); }, 30, "the crash load"));
    EXPECT_NEAR(SinceLaunch(), fadeAt + 1.3, 0.05);
    EXPECT_GE(fade->color.a, 0.95f);
    ASSERT_TRUE(RunUntil([&] { return SceneName() == "ShipCrashScene"; }, 10, "the crash scene"));
    // The whole way adds up to 1 + 5 + 4 + 1.3 = 11.3 s.
    EXPECT_NEAR(SinceLaunch(), 11.3, 0.15);
    EXPECT_FALSE(strong->IsActive());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The whole road from the lever: the crash scene shakes its camera once for 15 s, then the street.
TEST_F(ShipLaunchControllerTest, TheCrashSceneShakesFifteenSecondsThenOpensTheStreet) {
    StartLaunch();
    ASSERT_TRUE(RunUntil([&] { return SceneName() == "ShipCrashScene"; }, 800, "the crash scene"));
    const double arrived = engine::Time::time();
    Step();  // the scene's components start
    // Exactly one tween, the crash scene's own shake, so the strong shake and the endless pulse
    // from the bridge have ended with their scene.
    EXPECT_EQ(engine::Tweens::ActiveCount(), 1);
    auto elapsed = [&] { return engine::Time::time() - arrived; };
    while (elapsed() < 14.8) Step();
    EXPECT_EQ(SceneName(), "ShipCrashScene");
    EXPECT_EQ(engine::Tweens::ActiveCount(), 1);
    ASSERT_TRUE(RunUntil([&] { return SceneName() == "StreetScene"; }, 30, "the street"));
    EXPECT_NEAR(elapsed(), 15.0, 0.15);
    // The crash shake must not live on in the street scene.
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// At time scale 0 every wait, the pulse and the fade stand still; the sequence goes on after.
TEST_F(ShipLaunchControllerTest, PauseHoldsTheSequenceAtItsCurrentWait) {
    StartLaunch();
    // At 3 s the calm shake is running and the wait for the siren, from 1 s to 6 s, is half done.
    StepTo(3.0);
    std::shared_ptr<engine::ShakeTween> calm = launch->_shakeAnimation;
    ASSERT_NE(calm, nullptr);
    engine::Time::SetTimeScale(0);
    // These frames pass without moving the scaled clock, so the time since launch stays at 3 s and
    // the siren must not come.
    Step(600);
    EXPECT_EQ(launch->_shakeAnimation, calm);
    EXPECT_FALSE(red->gameObject().activeSelf());
    engine::Time::SetTimeScale(1);
    // Just past the siren's due time of 6 s. It is reached only by scaled time after the pause, so
    // the paused frames count for nothing.
    StepTo(6.1);
    EXPECT_NE(launch->_shakeAnimation, calm);
    EXPECT_TRUE(red->gameObject().activeSelf());

    // Inside the fade, which runs from 10 s to 11.3 s, so both the pulse and the fade are between
    // their end values.
    StepTo(10.6);
    const float redAlpha = red->color.a;
    const float fadeAlpha = fade->color.a;
    ASSERT_GT(fadeAlpha, 0.0f);
    engine::Time::SetTimeScale(0);
    Step(600);
    // Compared exactly, without a tolerance: at scale 0 neither alpha may move at all.
    EXPECT_EQ(red->color.a, redAlpha);
    EXPECT_EQ(fade->color.a, fadeAlpha);
    EXPECT_FALSE(engine::Runtime::Get().IsSceneLoadPending());
    EXPECT_EQ(SceneName(), "ShipStartScene");
    engine::Time::SetTimeScale(1);
    ASSERT_TRUE(RunUntil([&] { return SceneName() == "ShipCrashScene"; }, 60, "the crash scene"));
    // Two pauses later the total is still 11.3 s, since it is measured in scaled time.
    EXPECT_NEAR(SinceLaunch(), 11.3, 0.15);
}

// After the tutorial the launch ends at the tutorial's refusal: no layer change, shake, siren,
// fade or scene change.
TEST_F(ShipLaunchControllerTest, AfterTheTutorialTheLaunchStopsAtTheStepChange) {
    // The tutorial is marked as ended at step 6, which makes the step change inside the launch
    // fail.
    TrainManager::SetCurrentStep(6);
    TrainManager::SetIsTrainEnded(true);
    animator->SetEnabled(true);
    StartLaunch();
    EXPECT_EQ(EventsOfType("StartShipLaunch"), 1);
    // The metrics event and switching off the animator come before the refused step change, so
    // both still happen; the layer change and all later phases come after it and do not.
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(TrainManager::CurrentStep(), 6);
    // Well past 11.3 s, when a full launch would have reached the crash scene.
    StepTo(15.0);
    EXPECT_EQ(lever->layer(), InteractLayer);
    EXPECT_EQ(launch->_shakeAnimation, nullptr);
    EXPECT_EQ(launch->_sequence, nullptr);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_FALSE(red->gameObject().activeSelf());
    EXPECT_FALSE(fade->gameObject().activeSelf());
    EXPECT_EQ(SceneName(), "ShipStartScene");
    EXPECT_FALSE(engine::Runtime::Get().IsSceneLoadPending());
}

// With no fade time the panel is black at once, and the crash follows without a division by zero.
TEST_F(ShipLaunchControllerTest, ZeroFadeDurationBlacksOutAtOnce) {
    // Set before the launch, so the fade starts with a length of 0.
    launch->FadeDuration = 0.0f;
    StartLaunch();
    ASSERT_TRUE(RunUntil([&] { return fade->gameObject().activeSelf(); }, 800, "the fade panel"));
    // Dividing an elapsed time of 0 by a duration of 0 would give NaN. It is checked on its own so
    // that this case is named clearly when it fails.
    EXPECT_FALSE(std::isnan(fade->color.a));
    EXPECT_EQ(fade->color.a, 1.0f);
    ASSERT_TRUE(RunUntil([&] { return SceneName() == "ShipCrashScene"; }, 10, "the crash scene"));
    // Only the waits remain: 1 + 5 + 4 + 0 = 10 s.
    EXPECT_NEAR(SinceLaunch(), 10.0, 0.15);
}

struct EndCase {
    const char* name;
    double at;          // scaled seconds after the launch
    bool sceneChange;   // the scene goes, rather than only the lever
};

class ShipLaunchEndTest : public ShipLaunchControllerTest, public ::testing::WithParamInterface<EndCase> {};

// Destroyed mid-sequence, the launch leaves nothing running: no wait wakes into the freed
// component, the tweens stop and the crash scene never loads.
TEST_P(ShipLaunchEndTest, DestroyingTheLauncherEndsTheSequence) {
    const EndCase& c = GetParam();
    StartLaunch();
    StepTo(c.at);
    // Both tweens are taken before the launcher is destroyed, because its fields must not be read
    // afterwards.
    std::shared_ptr<engine::ShakeTween> shake = launch->_shakeAnimation;
    std::shared_ptr<engine::Sequence> pulse = launch->_sequence;
    // The earliest moment used is 3 s, after the first shake at 1 s, so a shake must exist in each
    // case.
    ASSERT_NE(shake, nullptr);
    if (c.sceneChange) {
        ASSERT_TRUE(engine::Runtime::Get().LoadScene("StreetScene"));
    } else {
        engine::Destroy(lever);
    }
    // Gives the engine a frame to carry out the destruction or the scene change before the results
    // are read.
    Step();
    EXPECT_FALSE(shake->IsActive());
    // The pulse starts with the siren at 6 s, so in the case at 3 s there is none to check.
    if (pulse) {
        EXPECT_FALSE(pulse->IsActive());
    }
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
    // After a scene change the fade panel has gone with the old scene, so it is read only when
    // just the lever was destroyed.
    const bool fadeShown = !c.sceneChange && fade->gameObject().activeSelf();
    const float fadeAlpha = c.sceneChange ? 0.0f : fade->color.a;
    // Gives a wait or fade routine left behind the time to wake up and show itself.
    Step(900);
    EXPECT_EQ(SceneName(), c.sceneChange ? "StreetScene" : "ShipStartScene");
    EXPECT_FALSE(engine::Runtime::Get().IsSceneLoadPending());
    if (!c.sceneChange) {
        EXPECT_EQ(fade->gameObject().activeSelf(), fadeShown);
        EXPECT_EQ(fade->color.a, fadeAlpha);  // the fade routine ended too
    }
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The moments fall into different phases: 3 s into the calm shake (1 to 6 s), 7 s into the siren
// (6 to 10 s) and 10.5 s into the fade (10 to 11.3 s).
INSTANTIATE_TEST_SUITE_P(
    Moments, ShipLaunchEndTest,
    ::testing::Values(EndCase{"LeverDuringTheCalmShake", 3.0, false}, EndCase{"LeverDuringTheSiren", 7.0, false},
                      EndCase{"LeverDuringTheFade", 10.5, false}, EndCase{"SceneDuringTheSiren", 7.0, true},
                      EndCase{"SceneDuringTheFade", 10.5, true}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// The lever as scene data writes it: the use event bound to StartAnimation, and the clip's end
// event, relayed by the animation-event component, bound to Launch.
const char* LeverSceneJson = R"({"objects": [
    {"id": 1, "name": "LaunchControl", "layer": 8, "components": [
        {"type": "Animator", "enabled": false},
        {"type": "AudioSource", "fields": {"playOnAwake": false}},
        {"type": "ShipLaunchController", "fields": {"Animator": {"$ref": 1, "comp": 0}, "FadeDuration": 1.3}},
        {"type": "InteractEvents", "fields": {"InteractType": 2, "RepeatMode": 0, "InteractEvent": {"persistentCalls": [
            {"target": {"$ref": 1, "comp": 2}, "method": "StartAnimation", "mode": 1}]}}},
        {"type": "AnimationEvent", "fields": {"AnimationEvents": [{"EventCallName": "Launch", "CallEvent": {
            "persistentCalls": [{"target": {"$ref": 1, "comp": 2}, "method": "Launch", "mode": 1}]}}]}}]}]})";

// Loads the lever from scene data instead of building it in code, so the links between components
// come from the JSON text. References there count components from 0: 0 is the animator and 2 the
// launch component, so changing their order in the list would break the bindings.
class ShipLaunchBindingTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Runtime& rt = engine::Runtime::Get();
        // One scene is enough, because the test ends right after the launch call, before the crash
        // scene is due.
        rt.SetSceneRegistry({{"ShipStartScene", "", 0}});
        rt.SetSceneBuilder([this](const engine::SceneEntry&, engine::Scene& scene, std::string& error) {
            report = engine::SceneLoader::LoadJson(engine::JsonValue::parse(LeverSceneJson), "Lever.json", scene);
            error = report.failure;
            return report.ok;
        });
    }
    // Filled by the scene builder and kept here, so the test can check the errors and warnings of
    // the load.
    engine::LoadReport report;
};

TEST_F(ShipLaunchBindingTest, TheLeversUseAndItsClipEndReachBothStepsByName) {
    // Nothing below makes sense without the loaded scene, so a failure ends the test here.
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("ShipStartScene"));
    EXPECT_TRUE(report.errors.empty());
    EXPECT_TRUE(report.warnings.empty());
    Step();
    engine::GameObject* lever = engine::Runtime::Get().Find("LaunchControl");
    ASSERT_NE(lever, nullptr);
    auto* animator = lever->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // Shows that the reference to component 0 in the scene data was resolved to the real animator.
    ASSERT_EQ(lever->GetComponent<ShipLaunchController>()->Animator.Get(), animator);

    lever->GetComponent<Vorlun::Systems::InteractEvents>()->UseObject();
    EXPECT_TRUE(animator->enabled());
    // Using the lever only starts the animation; the tutorial step must wait for the clip's end.
    EXPECT_EQ(TrainManager::CurrentStep(), 0);

    // Plays the part of the clip's last event. The text "Launch" must equal the EventCallName in
    // the scene data, as it selects the entry whose bound call runs the launch.
    animator->FireEvent("SendEvent", engine::Variant(std::string("Launch")));
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(TrainManager::CurrentStep(), 1);
    EXPECT_EQ(EventsOfType("StartShipLaunch"), 1);
    // The scene data put the lever on layer 8, so 0 shows that the launch got past the step
    // change.
    EXPECT_EQ(lever->layer(), 0);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
