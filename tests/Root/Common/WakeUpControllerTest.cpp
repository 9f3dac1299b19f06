/*
 * Runs the street's wake-up intro frame by frame and checks its two courses. Normally the
 * controller hides the HUD roots and the body, fades the black panel out, and lets an animation
 * event bring everything back; with TrainManager marked as ended it touches nothing. SetUp wires
 * the scene, Start notes the zero time and runs the first frame, and StepTo advances to a moment
 * counted from that zero. Whatever a test changes beforehand has to be in place before Start.
 */
#include "Root/Common/WakeUpController.h"

#include "Root/Train/Scripts/TrainManager.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/Image.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

using Root::Train::Scripts::TrainManager;

// The street's intro: both HUD roots, the player's body, a black panel authored hidden, and the
// wake-up object with its animator switched off.
class WakeUpControllerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NewScene("StreetScene");
        rootUi = Spawn("RootUi");
        inGameUi = Spawn("InGameUi");
        body = Spawn("HeroBody");
        panel = Spawn("WakeFade")->AddComponent<engine::Image>();
        panel->color = engine::Color::Black();
        panel->gameObject().SetActive(false);
        engine::GameObject* wake = Spawn("WakeUp");
        animator = wake->AddComponent<engine::Animator>();
        animator->SetEnabled(false);
        wakeUp = wake->AddComponent<WakeUpController>();
        wakeUp->Animator = animator;
        wakeUp->HeroBody = body;
        wakeUp->FadePanel = panel;
        wakeUp->InGameUi = inGameUi;
        wakeUp->RootUi = rootUi;
    }
    // Steps whole frames, so it may overshoot by up to one frame; a time already passed adds no
    // step.
    void StepTo(double seconds) {
        while (engine::Time::time() - startedAt < seconds) Step();
    }
    void Start() {
        // Taken before the first step, so that frame's length already counts towards the times
        // given to StepTo.
        startedAt = engine::Time::time();
        Step();
    }

    engine::GameObject* rootUi = nullptr;
    engine::GameObject* inGameUi = nullptr;
    engine::GameObject* body = nullptr;
    engine::Image* panel = nullptr;
    engine::Animator* animator = nullptr;
    WakeUpController* wakeUp = nullptr;
    double startedAt = 0;
};

TEST_F(WakeUpControllerTest, DuringTheTutorialHidesTheHeroFadesInAndTheEventBringsThemBack) {
    Start();
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_FALSE(rootUi->activeSelf());
    EXPECT_FALSE(inGameUi->activeSelf());
    EXPECT_FALSE(body->activeSelf());
    EXPECT_TRUE(animator->enabled());

    StepTo(0.65);
    // The panel goes from alpha 1 to 0 evenly: 1 - 0.65 / 1.3 = 0.5. The tolerance of 0.03 is
    // worth about 0.04 s of fade.
    EXPECT_NEAR(panel->color.a, 0.5f, 0.03f);  // halfway through 1.3 s
    StepTo(1.35);
    // Compared exactly: the fade has to land on 0 itself, not on a small remainder.
    EXPECT_EQ(panel->color.a, 0.0f);
    EXPECT_TRUE(panel->gameObject().activeSelf());  // only the animation's event takes it away

    StepTo(8.0);
    animator->FireEvent("EnableHeroBody");  // as the clip does
    EXPECT_TRUE(rootUi->activeSelf());
    EXPECT_TRUE(inGameUi->activeSelf());
    EXPECT_TRUE(body->activeSelf());
    EXPECT_FALSE(panel->gameObject().activeSelf());

    StepTo(9.9);
    EXPECT_TRUE(animator->enabled());
    StepTo(10.1);
    // The animator goes off about 10 s after the start, on its own clock; the event at 8 s left it
    // running.
    EXPECT_FALSE(animator->enabled());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(WakeUpControllerTest, AfterTheTutorialLeavesTheSceneAsAuthored) {
    TrainManager::SetIsTrainEnded(true);
    inGameUi->SetActive(false);  // whatever the scene holds stays so
    Start();
    // Runs past the 10 s mark, so a delayed change to the scene would show as well.
    StepTo(11.0);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->color.a, 1.0f);
    EXPECT_TRUE(rootUi->activeSelf());
    EXPECT_FALSE(inGameUi->activeSelf());
    EXPECT_TRUE(body->activeSelf());
    EXPECT_FALSE(animator->enabled());
}

}  // namespace
