/*
 * Drives the player on and off a ladder by running frames, and checks the state shared by the
 * controller, capsule, look, item switcher and help row. A use starts a scripted move to the
 * ladder, climbing follows, and a second move at the top ends on the platform; pulling back,
 * jumping or losing the ladder ends the climb early. Further tests reach the ladder through the
 * crosshair, and the last ones call the scripted move directly. Control flows through engine
 * frames, so most checks follow a Step or a bounded RunUntil.
 */
#include "Core/Base/Player/Ladder/Ladder.h"

#include "Core/Base/Player/Controller/PlayerController.h"
#include "tests/Core/Base/ArmsItems/FakeHeldItem.h"
#include "tests/Core/Base/Player/PlayerFixture.h"

#include "Engine/Core/Time.h"

#include <cmath>
#include <string>

namespace {

using engine::Vector2;
using engine::Vector3;
using Vorlun::Systems::Ladder;
using Movement = Vorlun::Player::PlayerController::MovementState;

// A ladder 1.6 m ahead of the player up to a platform 3 m high. The ladder's points: centre
// (0, 0, 1.5), top (0, 3, 1.5), exit (0, 3.1, 2.7) on the platform.
class LadderTest : public PlayerTest {
protected:
    // Runs before the player exists, so only world objects can be set up here. The ladder sits on
    // the interact layer, which the crosshair tests select by mask.
    void BuildWorld() override {
        Box("Platform", {0, 2.5f, 4}, {4, 1, 3});  // top at y 3 from z 2.5
        ladderCollider = Box("Ladder", {0, 1.5f, 2.2f}, {1, 3, 0.2f}, InteractLayer);
        ladder = ladderCollider->gameObject().AddComponent<Ladder>();
        // The offsets chain: the centre is relative to the ladder object, the top to the centre
        // and the exit to the top. In y that gives 1.5 - 1.5 = 0, then 0 + 3 = 3, then 3 + 0.1 =
        // 3.1.
        ladder->ladderCenter = {0, -1.5f, -0.7f};
        ladder->ladderUp = {0, 3, 0};
        ladder->ladderExit = {0, 0.1f, 1.2f};
        ladder->LadderLook = {0, 10};
    }
    void SetUp() override {
        PlayerTest::SetUp();
        Step(5);
    }
    // Uses the ladder from the bottom and waits until the player holds on.
    void ClimbOn() {
        ladder->UseObject();
        // A fatal assertion in a helper leaves only the helper, so the calling test still runs on
        // after a failure here.
        ASSERT_TRUE(RunUntil([this] { return controller->ladderReady; }, 120, "on the ladder"));
    }
    bool HelpRowShown() const { return Active(manager->helpUI.HelpButton1); }

    engine::BoxCollider* ladderCollider = nullptr;
    Ladder* ladder = nullptr;
};

TEST_F(LadderTest, PointsAreTheLadderSpaceOffsetsInWorldSpace) {
    EXPECT_TRUE(ladder->LadderCenter() == Vector3(0, 0, 1.5f));
    EXPECT_TRUE(ladder->LadderUp() == Vector3(0, 3, 1.5f));
    EXPECT_TRUE(ladder->LadderExit() == Vector3(0, 3.1f, 2.7f));
}

// Phase by phase: movement state, ready, on-ladder, capsule, look, the ladder's collider.
TEST_F(LadderTest, AClimbGoesThroughItsPhases) {
    // The held item is in place before the use, so its record covers the whole climb from the
    // first lowering.
    auto* lantern = Spawn("Lantern", &switcher->gameObject());  // freeing the hands needs a held item
    Spawn("Model", lantern)->SetActive(false);
    auto* held = lantern->AddComponent<FakeHeldItem>();
    switcher->ItemList.push_back(lantern);
    switcher->ActivateItem(0);
    ladder->UseObject();
    // Moving onto the ladder.
    EXPECT_EQ(controller->movementState, Movement::Ladder);
    EXPECT_FALSE(controller->ladderReady);
    EXPECT_FALSE(controller->onLadder);
    // The capsule is off during both scripted moves and on while climbing, which makes it a marker
    // for the phase. These checks run before any frame, so UseObject itself must have set them.
    EXPECT_FALSE(capsule->enabled());
    EXPECT_TRUE(look->lockLook);
    EXPECT_FALSE(ladderCollider->enabled());
    EXPECT_TRUE(switcher->handsFreed);
    EXPECT_TRUE(HelpRowShown());
    EXPECT_EQ(Label(manager->helpUI.HelpButton1.Get()), "Exit Ladder");
    // The look starts steering at the end of the frame.
    Step();
    EXPECT_TRUE(look->doLerpLook);

    // Climbing.
    ASSERT_TRUE(RunUntil([this] { return controller->ladderReady; }, 120, "on the ladder"));
    EXPECT_EQ(controller->movementState, Movement::Ladder);
    EXPECT_TRUE(controller->onLadder);
    // Only the capsule comes back here. The look stays locked and the state stays Ladder until the
    // exit move is over.
    EXPECT_TRUE(capsule->enabled());
    EXPECT_TRUE(look->lockLook);
    EXPECT_NEAR(Pos().x, 0, 0.06f);
    EXPECT_NEAR(Pos().z, 1.5f, 0.06f);

    // Moving to the exit at the top.
    Stick({0, 1});
    // onLadder drops when the exit move begins, well before the state returns to Normal, so it
    // marks the top of the climb rather than its end.
    ASSERT_TRUE(RunUntil([this] { return !controller->onLadder; }, 400, "at the top"));
    Stick({0, 0});
    EXPECT_EQ(controller->movementState, Movement::Ladder);
    EXPECT_FALSE(controller->ladderReady);
    EXPECT_FALSE(capsule->enabled());
    EXPECT_TRUE(look->lockLook);
    EXPECT_FALSE(ladderCollider->enabled());
    // The hands return to the item already at the start of the exit move, while the ladder's
    // collider is still off.
    EXPECT_FALSE(switcher->handsFreed);
    // Comparing the whole list also catches a call repeated on each frame, which the final state
    // alone would hide.
    EXPECT_EQ(held->wallHits, (std::vector<bool>{true, false}));  // lowered once, raised at the top

    // After the exit move.
    ASSERT_TRUE(RunUntil([this] { return controller->movementState == Movement::Normal; }, 120, "off the ladder"));
    EXPECT_FALSE(controller->ladderReady);
    EXPECT_FALSE(controller->onLadder);
    EXPECT_TRUE(capsule->enabled());
    EXPECT_FALSE(look->lockLook);
    EXPECT_TRUE(ladderCollider->enabled());
    // The stored exit is cleared with the state, so no target from this climb is left behind.
    EXPECT_TRUE(controller->ladderExit == Vector3::Zero());
    Step(20);
    // The capsule centre rests 1.08 above its ground, so standing on the platform means y 4.08.
    // The next check puts it past the platform's front edge at z 2.5.
    EXPECT_NEAR(Pos().y, 3 + RestY, 0.05f) << "standing on the platform";
    EXPECT_GT(Pos().z, 2.5f);
    EXPECT_FALSE(controller->isFalling);
    EXPECT_FLOAT_EQ(health->Health, 100) << "no fall damage after a ladder";
}

// Each small value is compared with the same starting height, so slow drift over the 60 frames
// would add up and fail. Together with the 0.2 push below, this places the threshold at or above
// 0.1 and below 0.2.
TEST_F(LadderTest, TheStickDeadZoneHoldsThePlayerStill) {
    ClimbOn();
    const float y = Pos().y;
    for (float v : {0.1f, -0.1f, 0.05f}) {
        Stick({0, v});
        Step(20);
        EXPECT_NEAR(Pos().y, y, 1e-4f) << "stick " << v;
    }
    Stick({0, 0.2f});
    Step(20);
    EXPECT_GT(Pos().y, y + 0.3f);
    Stick({0, 0});
}

// Full backward stick at the foot of the ladder ends the climb without a button. The reference to
// the ladder must be dropped and its collider restored, or the ladder could not be found for
// another use.
TEST_F(LadderTest, PullingBackOnTheGroundLetsGo) {
    ClimbOn();
    Stick({0, -1});
    ASSERT_TRUE(RunUntil([this] { return controller->movementState == Movement::Normal; }, 60, "let go"));
    Stick({0, 0});
    EXPECT_FALSE(controller->ladderReady);
    EXPECT_FALSE(controller->ladder.IsValid());
    EXPECT_TRUE(ladderCollider->enabled());
    EXPECT_FALSE(look->lockLook);
    EXPECT_FALSE(HelpRowShown()) << "the help row is hidden";
}

TEST_F(LadderTest, JumpLetsGoAtOnceWithoutAJump) {
    ClimbOn();
    Stick({0, 1});
    // Climbs first, so the release happens above the ground and a fall follows.
    Step(40);
    Stick({0, 0});
    const float y = Pos().y;
    engine::Input().Press(JumpButton);
    // A single frame is allowed between the press and the return to Normal, with no scripted move
    // in between.
    Step();
    EXPECT_EQ(controller->movementState, Movement::Normal);
    engine::Input().Release(JumpButton);
    float highest = y;
    for (int i = 0; i < 30; ++i) {
        Step();
        highest = std::max(highest, Pos().y);
        // Checked on each frame because an upward speed could be gone again by the end. The
        // highest point is tracked for the same reason.
        EXPECT_LE(controller->moveDirection.y, 0) << "frame " << i;
    }
    EXPECT_LE(highest, y + 1e-3f);
}

TEST_F(LadderTest, AnObstacleAboveTheStartRefusesTheClimbWithALogLine) {
    // The beam spans z 1.2 to 1.8 with its underside at y 2.1, right over the foot of the ladder
    // at z 1.5.
    Box("Beam", {0, 2.2f, 1.5f}, {0.6f, 0.2f, 0.6f});
    ladder->UseObject();
    Step();
    // A refusal must leave everything as it was: had the capsule or the ladder's collider been
    // switched off first, the player would be stuck without them.
    EXPECT_EQ(controller->movementState, Movement::Normal);
    EXPECT_TRUE(capsule->enabled());
    EXPECT_TRUE(ladderCollider->enabled());
    EXPECT_TRUE(logs.Contains("Beam")) << logs.Dump();
    EXPECT_TRUE(logs.Errors().empty()) << "silent apart from the name";
}

TEST_F(LadderTest, AnExitAtExactlyThePlayersHeightClimbsDownFromTheTop) {
    // Player and exit both at y 1.5 exactly; a hair higher is a climb up.
    ladder->ladderCenter = {0, -1.5f, -0.7f};
    ladder->ladderUp = {0, 1.25f, 0};
    ladder->ladderExit = {0, 0.25f, 1.25f};
    // Exact equality works because 1.5, 1.25 and 0.25 have exact binary forms: 1.5 - 1.5 + 1.25 +
    // 0.25 is 1.5 without rounding.
    ASSERT_EQ(ladder->LadderExit().y, 1.5f);
    capsule->SetEnabled(false);
    // No frame runs between placing the player and using the ladder, so gravity cannot disturb the
    // equal heights.
    player->transform().SetPosition({0, 1.5f, 0});
    ladder->UseObject();
    ASSERT_TRUE(RunUntil([this] { return controller->ladderReady; }, 120, "on the ladder"));
    // The target is half a metre under the top: (0, 1.25, 1.5) becomes (0, 0.75, 1.5).
    EXPECT_TRUE(Distance(Pos(), ladder->LadderUp() - Vector3(0, 0.5f, 0)) < 0.06f) << "went to the top of the climb";
}

TEST_F(LadderTest, AnExitAHairAboveThePlayerClimbsUpFromTheBottom) {
    ladder->ladderCenter = {0, -1.5f, -0.7f};
    ladder->ladderUp = {0, 1.25f, 0};
    // The exit now lies at y 1.501, one millimetre above the player, which is enough to choose the
    // other direction.
    ladder->ladderExit = {0, 0.251f, 1.25f};
    capsule->SetEnabled(false);
    player->transform().SetPosition({0, 1.5f, 0});
    ladder->UseObject();
    ASSERT_TRUE(RunUntil([this] { return controller->ladderReady; }, 120, "on the ladder"));
    EXPECT_NEAR(Pos().z, ladder->LadderCenter().z, 0.06f) << "went to the foot of the climb";
}

TEST_F(LadderTest, ADestroyedLadderIsLetGoOfSafely) {
    ClimbOn();
    engine::Destroy(&ladder->gameObject());
    // The frame lets the destruction take effect, after which the controller's reference reads as
    // invalid while the player was still holding on.
    Step();
    EXPECT_FALSE(controller->ladder.IsValid());
    engine::Input().Press(JumpButton);
    Step();
    engine::Input().Release(JumpButton);
    Step();
    EXPECT_EQ(controller->movementState, Movement::Normal);
    EXPECT_TRUE(capsule->enabled());
}

TEST_F(LadderTest, UseOnTheCrosshairReachesTheLadder) {
    // The camera looks along +z at the ladder from the player's eyes.
    rig->transform().SetPosition({0, 1.9f, 0});
    interact->interactLayers = 1u << InteractLayer;
    // The ray is cast during the frame, so the object under the crosshair is known only after this
    // step, and the tap acts on that result.
    Step();
    ASSERT_EQ(interact->RaycastObject.Get(), &ladder->gameObject());
    Tap("<Gamepad>/buttonWest");  // Use
    EXPECT_EQ(controller->movementState, Movement::Ladder);
}

TEST_F(LadderTest, TheCrosshairIgnoresObjectsOutsideTheInteractLayers) {
    rig->transform().SetPosition({0, 1.9f, 0});
    // The ladder is on layer 8 and the mask holds only layer 20, so the ray passes it by.
    interact->interactLayers = 1u << 20;
    Step();
    EXPECT_FALSE(interact->RaycastObject.IsValid());
    Tap("<Gamepad>/buttonWest");
    EXPECT_EQ(controller->movementState, Movement::Normal);
}

// Counts the use messages it receives.
class UseCounter : public engine::Component {
public:
    int uses = 0;
    void UseObject() { ++uses; }
    // Reflection makes the method callable by name, which is how a use message can reach a
    // component type the game does not know.
    static void Reflect(engine::TypeBuilder<UseCounter>& type) { type.Method("UseObject", &UseCounter::UseObject); }
};

TEST_F(LadderTest, HoldingUseActsOnceAndALockedInteractionIgnoresIt) {
    // The type is registered before the first component of it is added, so its method table is
    // there when the message arrives.
    engine::TypeRegistry::Get().Add<UseCounter>("UseCounter");
    auto* counter = ladder->gameObject().AddComponent<UseCounter>();
    // Only the component goes. The object keeps its collider, so the crosshair still finds it.
    engine::Destroy(ladder);  // only the counter answers
    rig->transform().SetPosition({0, 1.9f, 0});
    interact->interactLayers = 1u << InteractLayer;
    Step();
    engine::Input().Press("<Gamepad>/buttonWest");
    // Ten frames with the button down must count as one use: the press acts, not the held state.
    Step(10);
    engine::Input().Release("<Gamepad>/buttonWest");
    Step();
    EXPECT_EQ(counter->uses, 1);
    Tap("<Gamepad>/buttonWest");
    EXPECT_EQ(counter->uses, 2) << "a new press acts again";
    interact->inUse = true;
    Tap("<Gamepad>/buttonWest");
    EXPECT_EQ(counter->uses, 2);
}

// ---- Scripted moves

TEST_F(LadderTest, LerpPlayerCarriesThePlayerAndGivesControlBack) {
    controller->LerpPlayer({2, RestY, -2}, {90, 0}, true);
    // The call itself takes control away, before a frame has run. The capsule coming back is then
    // the sign of arrival.
    EXPECT_FALSE(controller->isControllable);
    EXPECT_FALSE(capsule->enabled());
    EXPECT_TRUE(look->lockLook);
    ASSERT_TRUE(RunUntil([this] { return capsule->enabled(); }, 120, "arrived"));
    EXPECT_LT(Distance(Pos(), Vector3(2, RestY, -2)), 0.06f);
    EXPECT_TRUE(controller->isControllable);
    EXPECT_FALSE(look->lockLook);
    EXPECT_EQ(controller->movementState, Movement::Normal);
}

TEST_F(LadderTest, AScriptedMoveThatCannotArriveEndsAndGivesControlBack) {
    controller->autoMoveSettings.globalAutoMove = 0;  // never gets closer
    const auto start = engine::Time::frameCount();
    controller->LerpPlayer({2, RestY, -2}, {0, 0}, false);
    // The generous 600 frames only bound the wait; the real limit is the 90 frames checked at the
    // end.
    ASSERT_TRUE(RunUntil([this] { return capsule->enabled(); }, 600, "given back"));
    EXPECT_TRUE(controller->isControllable);
    EXPECT_EQ(controller->movementState, Movement::Normal);
    EXPECT_TRUE(logs.Contains("scripted move did not arrive")) << logs.Dump();
    EXPECT_LT(engine::Time::frameCount() - start, 90) << "ended after about a second without progress";
}

TEST_F(LadderTest, AtTimeScaleZeroAScriptedMoveCompletesInOneStep) {
    engine::Time::SetTimeScale(0);
    controller->LerpPlayer({2, RestY, -2}, {0, 0}, false);
    // With time stopped, gradual movement would make no progress, so the player is already at the
    // target when the call returns. One frame then gives control back.
    EXPECT_LT(Distance(Pos(), Vector3(2, RestY, -2)), 1e-4f);
    Step();
    EXPECT_TRUE(capsule->enabled());
    EXPECT_TRUE(controller->isControllable);
    // The time scale is global and would carry over. Only non-fatal checks come before this line,
    // so it is reached even when one fails.
    engine::Time::SetTimeScale(1);
}

}  // namespace
