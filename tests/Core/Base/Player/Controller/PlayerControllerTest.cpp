/*
 * Plays the player through engine frames and checks how it moves, lands, changes posture and
 * reacts to menus, water, walls and bad settings. Fixtures shape the scene by overriding
 * BuildWorld for geometry and Tune for settings. The tests then act through buttons and the stick,
 * or write the controller's state directly where a real fall or an exact value would be hard to
 * reach. Most checks read the controller's public fields after a known number of frames. Frames
 * last 1/60 s, so frame counts stand for times throughout.
 */
#include "Core/Base/Player/Controller/PlayerController.h"

#include "Core/Base/Managers/Input/ActionBinding.h"
#include "tests/Core/Base/Player/PlayerFixture.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/ParticleSystem.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vector2;
using engine::Vector3;
using State = Vorlun::Player::PlayerController::CharacterState;

// ---- Postures and headroom

enum class Key { Crouch, Prone, Jump };

struct PostureCase {
    const char* name;
    State from;
    float headroom;  // metres above the capsule's bottom to the ceiling; 0 for none
    Key press;
    State expected;
};

class PlayerPostureTest : public PlayerTest, public ::testing::WithParamInterface<PostureCase> {};

TEST_P(PlayerPostureTest, UpwardChangesNeedMoreThanTheHeadroomAndProneNeverTestsIt) {
    const PostureCase& c = GetParam();
    // The starting posture is set directly and before the ceiling exists, so headroom plays no
    // part in reaching it.
    controller->SetPlayerState(c.from);
    Step(5);
    ASSERT_EQ(controller->characterState, c.from);
    if (c.headroom > 0) {
        // The ceiling's underside `headroom` plus the cast's radius above the capsule's bottom.
        const float bottom = Pos().y + capsule->center.y - capsule->height / 2;
        // Box takes the centre and the full size, so a slab 1 m high needs another 0.5 m to bring
        // its underside to the wanted height.
        Box("Ceiling", {0, bottom + capsule->radius + c.headroom + 0.5f, 0}, {4, 1, 4});
        ASSERT_NEAR(controller->CheckDistance(), c.headroom, 1e-4f);
    }
    const char* button = c.press == Key::Crouch ? CrouchButton : c.press == Key::Prone ? ProneButton : JumpButton;
    Press(button);
    Step(2);
    EXPECT_EQ(controller->characterState, c.expected);
}

using S = State;
// Jump pressed in a crouch stands the player up, so it meets the same limit as the crouch button.
// The two low-ceiling rows go down to prone with 1.0 and 0.5 m overhead, far below that limit, and
// still succeed.
INSTANTIATE_TEST_SUITE_P(
    Headroom, PlayerPostureTest,
    ::testing::Values(PostureCase{"CrouchToStandAtExactly1_6Refused", S::Crouch, 1.6f, Key::Crouch, S::Crouch},
                      PostureCase{"CrouchToStandAt1_7", S::Crouch, 1.7f, Key::Crouch, S::Stand},
                      PostureCase{"CrouchJumpAtExactly1_6Refused", S::Crouch, 1.6f, Key::Jump, S::Crouch},
                      PostureCase{"CrouchJumpStandsUpAt1_7", S::Crouch, 1.7f, Key::Jump, S::Stand},
                      PostureCase{"ProneToStandAtExactly1_6Refused", S::Prone, 1.6f, Key::Prone, S::Prone},
                      PostureCase{"ProneToCrouchAtExactly1_6Refused", S::Prone, 1.6f, Key::Crouch, S::Prone},
                      PostureCase{"ProneToCrouchAt1_7", S::Prone, 1.7f, Key::Crouch, S::Crouch},
                      PostureCase{"StandToProneUnderALowCeiling", S::Stand, 1.0f, Key::Prone, S::Prone},
                      PostureCase{"CrouchToProneUnderALowCeiling", S::Crouch, 0.5f, Key::Prone, S::Prone},
                      PostureCase{"StandToCrouchInTheOpen", S::Stand, 0, Key::Crouch, S::Crouch}),
    [](const ::testing::TestParamInfo<PostureCase>& info) { return std::string(info.param.name); });

TEST(PlayerControllerHeadroom, MoreThan1_6IsNeededExactly1_6IsNot) {
    using C = Vorlun::Player::PlayerController;
    EXPECT_FALSE(C::EnoughHeadroom(1.6f));
    // The smallest float above 1.6f already passes, which fixes the comparison as strict with no
    // tolerance around the limit.
    EXPECT_TRUE(C::EnoughHeadroom(std::nextafter(1.6f, 2.0f)));
    EXPECT_FALSE(C::EnoughHeadroom(0));
    EXPECT_TRUE(C::EnoughHeadroom(3)) << "nothing overhead";
}

// One control for crouch and prone: a short press crouches, a hold of 0.5 s goes prone.
class PlayerHoldToProneTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // Both actions on the prone control.
        auto crouch = InputHandler::CompositeOf("Crouch", "Default");
        ASSERT_TRUE(crouch);
        for (auto& list : InputHandler::BindingOf("Prone")->actionBindings)
            for (auto& part : list.compositeParts) part.bindingPath = crouch->bindingPath;
        // The hold tests mean something only if both actions now count as the same control, so
        // this is asserted before any of them runs.
        ASSERT_TRUE(InputHandler::IsCompositesSame("Crouch", "Prone", "Default", "Default"));
    }
    // The postures seen while the prone control is held for `frames`, then released.
    std::vector<State> HoldProne(int frames) {
        std::vector<State> seen;
        engine::Input().Press(ProneButton);
        for (int i = 0; i < frames; ++i) {
            Step();
            seen.push_back(controller->characterState);
        }
        engine::Input().Release(ProneButton);
        // A press that was too short for prone is known to be a crouch only once the control is
        // up, so the frames after the release are recorded as well.
        for (int i = 0; i < 5; ++i) {
            Step();
            seen.push_back(controller->characterState);
        }
        return seen;
    }
};

TEST_F(PlayerHoldToProneTest, AShortPressCrouches) {
    std::vector<State> seen = HoldProne(20);  // a third of a second
    EXPECT_EQ(seen.back(), State::Crouch);
    // The first 20 entries are the held frames. The posture may not change in them, as the press
    // could still grow into a hold.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(seen[i], State::Stand) << "frame " << i;
}

TEST_F(PlayerHoldToProneTest, AHoldOfHalfASecondGoesProneWithoutACrouch) {
    std::vector<State> seen = HoldProne(29);  // just short of 0.5 s at 60 frames a second
    EXPECT_EQ(seen.back(), State::Crouch) << "a hold short of the time is still a crouch press";

    Step(40);  // the anti-spam window closes
    controller->SetPlayerState(State::Stand);
    // 32 frames are about 0.53 s, past the limit, where the 29 frames above were 0.48 s. The whole
    // recording is searched for a crouch, because passing through one on the way to prone would be
    // wrong too.
    seen = HoldProne(32);
    for (State s : seen) EXPECT_NE(s, State::Crouch);
    EXPECT_EQ(seen.back(), State::Prone);
}

// ---- Running on a gamepad

TEST_F(PlayerTest, GamepadRunIsLatchedByAPressAndCancelledByTheStick) {
    controller->controllerFeatures.enableStamina = true;
    controller->staminaSettings.runExhaustionSpeed = 0;  // running never tires here
    Stick({0, 1});
    Step(3);
    EXPECT_FALSE(controller->isRunning);
    Press(RunButton);
    Step();
    EXPECT_TRUE(controller->isRunning);
    Press(RunButton);  // a second press does not stop running
    Step();
    EXPECT_TRUE(controller->isRunning);
    // The stick is still pushed well forward, yet this is low enough to drop the latch. Running
    // does not wait for the stick to be centred.
    Stick({0, 0.69f});
    Step(2);
    EXPECT_FALSE(controller->isRunning);
    EXPECT_FALSE(controller->RunPressed);
    Stick({0, 1});
    Step(2);
    EXPECT_FALSE(controller->isRunning) << "the latch needs a new press";
    Stick({0, 0});
}

TEST_F(PlayerTest, ZoomWalksAtCrouchSpeedAndNeverRuns) {
    Stick({0, 1});
    // Run is pressed before the trigger goes down, so zooming also has to win over a run that was
    // already asked for.
    Press(RunButton);
    engine::Input().Press("<Gamepad>/leftTrigger");
    Step(5);
    EXPECT_FALSE(controller->isRunning);
    EXPECT_FLOAT_EQ(controller->movementSpeed, controller->basicSettings.crouchSpeed);
    engine::Input().Release("<Gamepad>/leftTrigger");
    Stick({0, 0});
}

// ---- Landing and fall damage

struct FallCase {
    const char* name;
    State posture;
    float distance;
    float damage;
    int footsteps;
};

class PlayerFallTest : public PlayerTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(PlayerFallTest, DamageIsTheWholePartOfFiveTimesTheFall) {
    const FallCase& c = GetParam();
    Step(3);
    controller->SetPlayerState(c.posture);
    Step(2);
    // The landing below is staged on the ground, so the player has to be standing there first.
    ASSERT_TRUE(controller->isGrounded);
    // The landing is heard through the footsteps' first landing step.
    footsteps->footstepsAudio = player->AddComponent<engine::AudioSource>();
    footsteps->defaultFootsteps = {engine::AudioClip::Create("Landing", 0.1f)};
    footsteps->allowDefaultFootsteps = true;
    engine::AudioSystem::ClearCalls();
    const float before = health->Health;
    // The fall is made up instead of simulated. Its length is the highest point minus the current
    // height of 0, which gives exact distances such as 8.3 that a real drop could not hit.
    controller->currPosition = {0, 0, 0};
    controller->highestPoint = c.distance;
    controller->isFalling = true;
    Step();
    EXPECT_FALSE(controller->isFalling);
    // The fraction is cut off and not rounded: 8.3 m gives 41.5 and costs 41, and 4.5 m gives 22.5
    // and costs 22.
    EXPECT_FLOAT_EQ(before - health->Health, c.damage);
    int landings = 0;
    // Only one frame has run since the landing, so the second landing step, which follows after
    // 0.075 s, is not in the count.
    for (const auto& call : engine::AudioSystem::CallsNamed("PlayOneShot")) landings += call.clip == "Landing";
    EXPECT_EQ(landings, c.footsteps);
    const bool kicked = AngleBetween(baseKick->transform().localRotation(), engine::Quaternion::Identity()) > 0.1f;
    EXPECT_EQ(kicked, c.footsteps > 0 || c.damage > 0) << "a landing kick comes with each landing sound or damage";
}

// Both limits are strict. Standing, a fall must exceed 0.5 m to be heard and 8 m to hurt, and
// exactly 8 m falls between the two branches and gives neither sound nor damage. Crouched, 4.5 m
// already hurts because the threshold is 4. Prone takes damage as well, but its landing makes no
// step sound.
INSTANTIATE_TEST_SUITE_P(
    Falls, PlayerFallTest,
    ::testing::Values(FallCase{"HardFall", State::Stand, 10, 50, 1}, FallCase{"FractionDropped", State::Stand, 8.3f, 41, 1},
                      FallCase{"ExactlyTheThresholdGivesNothing", State::Stand, 8, 0, 0},
                      FallCase{"SoftLanding", State::Stand, 3, 0, 1},
                      FallCase{"AtTheMinimumGivesNothing", State::Stand, 0.5f, 0, 0},
                      FallCase{"BelowTheMinimumGivesNothing", State::Stand, 0.4f, 0, 0},
                      FallCase{"CrouchedThresholdIsLower", State::Crouch, 4.5f, 22, 1},
                      FallCase{"ProneDamageWithoutLandingSound", State::Prone, 5, 25, 0}),
    [](const ::testing::TestParamInfo<FallCase>& info) { return std::string(info.param.name); });

// ---- Stamina

TEST_F(PlayerTest, AJumpNeedsStaminaAboveZero) {
    controller->controllerFeatures.enableStamina = true;
    Step(3);
    controller->currentStamina = 0;
    controller->staminaRegenWait = 10;  // no regeneration during the test
    const float y = Pos().y;
    Press(JumpButton);
    Step(10);
    EXPECT_NEAR(Pos().y, y, 0.01f) << "refused at exactly 0";

    controller->currentStamina = 0.5f;
    Press(JumpButton);
    Step(5);
    EXPECT_GT(Pos().y, y + 0.2f);
    // The long regeneration wait set above matters here too, since any regeneration in these five
    // frames would lift the value off 0.
    EXPECT_FLOAT_EQ(controller->currentStamina, 0) << "the jump costs one unit, floored at 0";
}

TEST_F(PlayerTest, RestoreStaminaAddsAHundredthCappedAtTheMaximum) {
    Step();
    controller->currentStamina = 0.2f;
    controller->RestoreStamina(50);
    EXPECT_FLOAT_EQ(controller->currentStamina, 0.7f);
    // 0.7 plus another 0.5 would be 1.2, so this call shows the cap.
    controller->RestoreStamina(50);
    EXPECT_FLOAT_EQ(controller->currentStamina, 1.0f);
}

// ---- Menus on a gamepad

TEST_F(PlayerTest, AfterAMenuClosesInputsStayFrozenUntilEveryControlIsReleased) {
    Step(2);
    Tap("<Gamepad>/start");  // pause
    ASSERT_TRUE(manager->isPaused);
    Step();
    EXPECT_TRUE(controller->isPauseMenu);

    engine::Input().Press("<Gamepad>/start");  // the press that resumes
    Step();
    ASSERT_FALSE(manager->isPaused);
    // Jump goes down after the menu has closed, while start is still held. The freeze therefore
    // covers controls pressed later, not just the one that closed the menu.
    engine::Input().Press(JumpButton);
    Step(3);
    EXPECT_TRUE(controller->isPauseMenu);
    EXPECT_FALSE(controller->JumpPressed) << "the held controls never reach the player";

    engine::Input().Release("<Gamepad>/start");
    engine::Input().Release(JumpButton);
    // One frame with nothing held ends the freeze. Both buttons are up by now, as either of them
    // would keep it going.
    Step();
    EXPECT_FALSE(controller->isPauseMenu);
    const float y = Pos().y;
    Press(JumpButton);
    Step(3);
    EXPECT_GT(Pos().y, y + 0.1f) << "a fresh press works again";
}

// ---- Restored postures

TEST_F(PlayerTest, SetPlayerStateAppliesAPostureAndRefusesAnUnknownOne) {
    Step();
    controller->SetPlayerState(State::Crouch);
    EXPECT_FLOAT_EQ(capsule->height, 1.4f);
    EXPECT_FLOAT_EQ(pivot->transform().localPosition().y, 0.2f);
    // The fall limit belongs to the posture as well, so a posture restored this way has to bring
    // its own and not only the capsule's size.
    EXPECT_FLOAT_EQ(controller->fallDamageThreshold, 4);

    // 3 and -1 lie on either side of the known postures, so the check needs both bounds. A refused
    // number leaves the current posture as it was.
    controller->SetPlayerState(static_cast<State>(3));
    EXPECT_EQ(controller->characterState, State::Crouch);
    EXPECT_TRUE(logs.Contains("posture 3")) << logs.Dump();
    controller->SetPlayerState(static_cast<State>(-1));
    EXPECT_EQ(controller->characterState, State::Crouch);
}

// ---- Gravity that is not negative

struct GravityCase {
    const char* name;
    float baseGravity;
};

class PlayerGravityTest : public PlayerTest, public ::testing::WithParamInterface<GravityCase> {
protected:
    // Set in this hook and not in the test body, so that the controller already has the refused
    // value when its first frame runs.
    void Tune(Controller& c) override { c.controllerSettings.baseGravity = GetParam().baseGravity; }
};

TEST_P(PlayerGravityTest, IsReportedOnceAndMinus24IsUsed) {
    Step(3);
    // The working value is twice the base, so the fallback of -24 shows up as -48. An ordinary
    // negative base gives the same figure in the next test.
    EXPECT_FLOAT_EQ(controller->gravity, -48);
    EXPECT_EQ(logs.Count("baseGravity"), 1) << logs.Dump();
    Press(JumpButton);
    // A NaN speed would spread into the position and stay there, so both are checked before the
    // height is compared.
    EXPECT_TRUE(std::isfinite(controller->moveDirection.y));
    EXPECT_TRUE(std::isfinite(Pos().y));
    Step(5);
    EXPECT_GT(Pos().y, RestY + 0.2f) << "the jump still works";
    EXPECT_EQ(logs.Count("baseGravity"), 1);
}

// A plain sign test would not catch all of these. Minus infinity is below zero, and NaN compares
// false with everything, so finiteness has to be tested as well.
INSTANTIATE_TEST_SUITE_P(Refused, PlayerGravityTest,
                         ::testing::Values(GravityCase{"TheOldDefault24", 24}, GravityCase{"Zero", 0},
                                           GravityCase{"NotANumber", std::numeric_limits<float>::quiet_NaN()},
                                           GravityCase{"MinusInfinity", -std::numeric_limits<float>::infinity()}),
                         [](const ::testing::TestParamInfo<GravityCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, ANegativeGravityIsUsedAsGivenWithoutAnError) {
    Step(3);
    EXPECT_FLOAT_EQ(controller->gravity, -48);
    EXPECT_EQ(logs.Count("baseGravity"), 0);
}

// ---- Moving in a small built world

class PlayerWorldTest : public PlayerTest {
protected:
    void BuildWorld() override {
        // A duct ahead: its ceiling's underside at 1.6 m, from z 4 to z 8.
        Box("DuctCeiling", {0, 2.1f, 6}, {4, 1, 4});
        // The walls are 1 m thick and leave a straight corridor between x -2.5 and 2.5.
        Box("WallLeft", {-3, 1.5f, 0}, {1, 3, 30});
        Box("WallRight", {3, 1.5f, 0}, {1, 3, 30});
    }
};

TEST_F(PlayerWorldTest, WalkingJumpingAndCrouchingUnderALowCeiling) {
    Step(10);
    ASSERT_TRUE(controller->isGrounded);

    // Walking: 3 m/s.
    const Vector3 start = Pos();
    Stick({0, 1});
    // One second at walking speed covers about 3 m and ends short of the duct at z 4, so the jump
    // that follows still has open space above it.
    Step(60);
    Stick({0, 0});
    Step();
    EXPECT_NEAR(Pos().z - start.z, 3.0f, 0.15f);
    EXPECT_NEAR(Pos().x, start.x, 0.01f);

    // Jumping: the apex is about the jump height.
    Step(10);
    const float ground = Pos().y;
    float apex = ground;
    Press(JumpButton);
    // The apex is searched frame by frame, as its exact frame is not known. A whole second also
    // covers the way down, which the landing check relies on.
    for (int i = 0; i < 60; ++i) {
        Step();
        apex = std::max(apex, Pos().y);
    }
    EXPECT_NEAR(apex - ground, 1.2f, 0.15f);
    EXPECT_NEAR(Pos().y, ground, 0.02f) << "landed again";

    // Crouched under the 1.6 m duct: standing up is refused, walking on stays crouched.
    Press(CrouchButton);
    Step(40);
    ASSERT_EQ(controller->characterState, State::Crouch);
    Stick({0, 1});
    Step(60);
    Stick({0, 0});
    Step();
    ASSERT_GT(Pos().z, 4.7f) << "inside the duct";
    // The duct is 1.6 m above the floor, but the headroom is counted from one capsule radius above
    // the bottom. What is measured is therefore less than 1.6 and standing up has to fail.
    Press(CrouchButton);
    Step(5);
    EXPECT_EQ(controller->characterState, State::Crouch);
    EXPECT_FLOAT_EQ(capsule->height, 1.4f);
    // A jump from a crouch asks to stand up first, so the same ceiling refuses it and the player
    // neither rises nor changes posture.
    Press(JumpButton);
    Step(5);
    EXPECT_EQ(controller->characterState, State::Crouch);
    EXPECT_LT(Pos().y, 1.2f) << "no jump while crouched";
}

// ---- Slopes

class PlayerSlopeTest : public PlayerTest {
protected:
    void BuildWorld() override {
        auto* ramp = Box("Ramp", {0, 0, 0}, {8, 1, 8});
        ramp->transform().SetRotation(engine::Quaternion::Euler(30, 0, 0));
    }
    // Starts above the ramp and drops onto it, which is why the test lets 20 frames pass before it
    // measures the slope.
    void Tune(Controller& /*c*/) override { player->transform().SetPosition({0, 2, 0}); }
};

TEST_F(PlayerSlopeTest, ASlopeExactlyAtTheLimitDoesNotSlide) {
    Step(20);
    Vector3 normal;
    float angle = 0;
    ASSERT_TRUE(controller->SlopeCast(normal, angle));
    ASSERT_NEAR(angle, 30, 0.5f);

    // The limit is set to the measured angle and not to 30, because the cast may be off by a small
    // fraction. Only this way is the case of equality really met.
    controller->slideAngleLimit = angle;
    Step();
    EXPECT_FALSE(controller->sliding);

    // A hundredth of a degree less is enough to start the slide, in the very next frame.
    controller->slideAngleLimit = angle - 0.01f;
    Step();
    EXPECT_TRUE(controller->sliding);
    const float speed = controller->moveDirection.Magnitude();
    EXPECT_GE(speed, 1.0f);
    EXPECT_LE(speed, controller->slidingSettings.maxSlideSpeed);
}

// ---- Water foam

TEST_F(PlayerTest, WithoutAFoamTemplateWaterLogsOnceAndGoesOn) {
    Step();
    // Five frames in the water would each have a reason to complain about the absent template.
    for (int i = 0; i < 5; ++i) {
        controller->isInWater = true;
        controller->PlayerInWater(0.5f);
        Step();
    }
    EXPECT_EQ(logs.Count("waterParticles"), 1) << logs.Dump();
    EXPECT_FALSE(controller->foamParticles.IsValid());
}

TEST_F(PlayerTest, FoamFollowsThePlayerStopsWhenStillAndGoesTwoSecondsAfterTheWater) {
    engine::GameObject* foamTemplate = Spawn("Foam");
    auto* emitter = foamTemplate->AddComponent<engine::ParticleSystem>();
    emitter->playOnAwake = false;
    controller->waterParticles = emitter;
    Step();

    Stick({0, 1});
    for (int i = 0; i < 10; ++i) {
        controller->isInWater = true;
        controller->PlayerInWater(0.5f);
        Step();
    }
    engine::ParticleSystem* foam = controller->foamParticles.Get();
    ASSERT_TRUE(foam);
    // The foam has to be a copy. Moving and later removing the template itself would leave nothing
    // for the next time in the water.
    EXPECT_NE(foam, emitter);
    EXPECT_EQ(foam->gameObject().name(), "Foam_Foam");
    EXPECT_TRUE(foam->isEmitting());
    // The height is the water level handed to PlayerInWater, while the place along the ground
    // follows the player.
    EXPECT_NEAR(foam->transform().position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(foam->transform().position().z, Pos().z, 0.1f);

    Stick({0, 0});
    Step(3);
    EXPECT_FALSE(foam->isEmitting()) << "standing still";

    controller->isInWater = false;
    Step();
    EXPECT_TRUE(controller->foamParticles.IsValid());
    // Just over the two seconds. After this only the controller's reference may be asked, because
    // the plain foam pointer no longer leads to a living object.
    StepSeconds(2.1);
    EXPECT_FALSE(controller->foamParticles.IsValid()) << "removed 2 s after leaving the water";
    EXPECT_TRUE(engine::Ref<engine::ParticleSystem>(emitter).IsValid()) << "the template stays";
}

// ---- Contacts

TEST_F(PlayerTest, WalkingIntoALooseBodyPushesIt) {
    auto* crate = Box("Crate", {0, 0.5f, 1.2f}, {1, 1, 1});
    auto* body = crate->gameObject().AddComponent<engine::Rigidbody>();
    // With gravity off, any vertical speed of the crate would have to come from the push, which
    // the last check rules out.
    body->useGravity = false;
    Step(3);
    Stick({0, 1});
    bool pushed = false;
    // Stops at the first frame in which the crate is fast enough, so the result does not depend on
    // how its speed develops afterwards.
    for (int i = 0; i < 30 && !pushed; ++i) {
        Step();
        pushed = body->velocity().z > 1.0f;
    }
    Stick({0, 0});
    EXPECT_TRUE(pushed);
    EXPECT_NEAR(body->velocity().y, 0, 1e-5f);
}

}  // namespace

namespace {

// ---- Head-bob clips

struct BobCase {
    const char* name;
    float stick;
    bool run;
    bool steadyArms;
    const char* arms;
    const char* camera;
};

class PlayerHeadBobTest : public PlayerTest, public ::testing::WithParamInterface<BobCase> {
protected:
    // The clips are attached in the hook, so the controller has both animation sets before the
    // test runs its first frame.
    void Tune(Controller& c) override {
        armsAnimations = Clips(Spawn("Arms", player), {"ArmsIdle", "ArmsBreath", "ArmsWalk", "ArmsRun"});
        cameraAnimations = Clips(pivot, {"CameraIdle", "CameraWalk", "CameraRun"});
        c.armsHeadBob.armsAnimations = armsAnimations;
        c.cameraHeadBob.cameraAnimations = cameraAnimations;
    }
    static engine::Animation* Clips(engine::GameObject* o, std::initializer_list<const char*> names) {
        auto* a = o->AddComponent<engine::Animation>();
        // No clip may start by itself, or IsPlaying would not show what the controller chose.
        a->playAutomatically = false;
        for (const char* n : names) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->length = 1;
            a->AddClip(clip, n);
        }
        return a;
    }
    engine::Animation* armsAnimations = nullptr;
    engine::Animation* cameraAnimations = nullptr;
};

TEST_P(PlayerHeadBobTest, TheFirstMatchingRowPicksTheClips) {
    const BobCase& c = GetParam();
    Step(3);
    controller->steadyArms = c.steadyArms;
    Stick({0, c.stick});
    if (c.run) Press(RunButton);
    // A full second lets the movement settle, so the lasting choice of clips is read and not a
    // passing one.
    Step(60);
    EXPECT_TRUE(armsAnimations->IsPlaying(c.arms)) << c.arms;
    EXPECT_TRUE(cameraAnimations->IsPlaying(c.camera)) << c.camera;
    Stick({0, 0});
}

// The last row runs with steady arms and still expects both idle clips, so steady arms come before
// running and walking. Standing still picks the breathing clip for the arms and not their idle
// one.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlayerHeadBobTest,
    ::testing::Values(BobCase{"StandingStillBreathes", 0, false, false, "ArmsBreath", "CameraIdle"},
                      BobCase{"Walking", 1, false, false, "ArmsWalk", "CameraWalk"},
                      BobCase{"Running", 1, true, false, "ArmsRun", "CameraRun"},
                      BobCase{"AimingHoldsTheArmsSteady", 1, true, true, "ArmsIdle", "CameraIdle"}),
    [](const ::testing::TestParamInfo<BobCase>& info) { return std::string(info.param.name); });

// ---- Jump sounds

TEST_F(PlayerTest, AJumpPlaysOneOfItsSoundsAndAMissingClipIsLoggedAndSkipped) {
    controller->controllerFeatures.enableJumpSounds = true;
    controller->jumpSounds = {engine::AudioClip::Create("jump", 0.5f)};
    Step(3);
    Press(JumpButton);
    // The search follows directly on the press, with no Step between them, because Press already
    // runs the frame in which the jump and its sound begin.
    engine::GameObject* sound = engine::Runtime::Get().FindObjectOfType<engine::AudioSource>()
                                    ? &engine::Runtime::Get().FindObjectOfType<engine::AudioSource>()->gameObject()
                                    : nullptr;
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->name(), "OneShotAudio");
    // A blend of 0 makes the sound flat, so its loudness does not depend on where the object
    // stands.
    EXPECT_FLOAT_EQ(sound->GetComponent<engine::AudioSource>()->spatialBlend, 0);
    // The object is destroyed while the test goes on, so its end is observed through a reference
    // and not through the plain pointer.
    engine::Ref<engine::GameObject> soundRef(sound);
    // Longer than the 0.5 s clip, and time for the player to land, without which the second jump
    // would not start.
    StepSeconds(0.6);
    EXPECT_FALSE(soundRef.IsValid()) << "gone after the clip";

    // The list is not empty, but its one entry is null, so the gap is noticed only after a sound
    // has been picked.
    controller->jumpSounds = {nullptr};
    const float y = Pos().y;
    Press(JumpButton);
    Step(3);
    EXPECT_GT(Pos().y, y + 0.1f) << "the jump itself happens";
    // The count covers the whole test: the jump with a real clip logged nothing and the one
    // without logged a single error.
    EXPECT_EQ(logs.Errors().size(), 1u) << logs.Dump();
}

}  // namespace

namespace {

// ---- Wall bounces and flying

class PlayerWallTest : public PlayerTest {
protected:
    void BuildWorld() override { Box("Wall", {0, 2, 1.5f}, {4, 4, 1}); }  // face at z 1
};

TEST_F(PlayerWallTest, InTheAirAWallThrowsThePlayerBackOnTheGroundItDoesNot) {
    Step(5);
    Stick({0, 1});
    Step(20);
    EXPECT_FALSE(controller->wallRicochet) << "walking into the wall";
    EXPECT_GE(controller->moveDirection.z, 0);

    Stick({0, 0});
    Step(5);
    // Put back to the middle, because the walk has left the player against the wall, with no
    // distance for an approach through the air.
    player->transform().SetPosition({0, RestY, 0});
    Step(3);
    Stick({0, 1});
    Step();
    Press(JumpButton);
    // The stick is let go once the jump has begun. The speed carried along brings the player to
    // the wall, and no input mixes with the speed thrown back.
    Stick({0, 0});
    bool bounced = false;
    for (int i = 0; i < 30 && !bounced; ++i) {
        Step();
        bounced = controller->wallRicochet;
    }
    ASSERT_TRUE(bounced);
    // Straight into the wall: the reflected speed scaled by the cap, 0.2.
    EXPECT_NEAR(controller->moveDirection.z, -0.2f * controller->basicSettings.walkSpeed, 0.05f);
    ASSERT_TRUE(RunUntil([this] { return controller->isGrounded; }, 120, "landed"));
    // The bounce ends with the landing, and one more frame is given for the flag to be cleared.
    Step();
    EXPECT_FALSE(controller->wallRicochet);
}

class PlayerFlyTest : public PlayerTest {
protected:
    void Tune(Controller& c) override {
        c.controllerFeatures.enableFly = true;
        // High above the ground, so the player is airborne from the start and never has to jump to
        // begin flying.
        player->transform().SetPosition({0, 6, 0});
    }
};

TEST_F(PlayerFlyTest, EveryAirborneMomentIsFlown) {
    Step(30);
    EXPECT_TRUE(controller->flyControl);
    // Half a second of falling, even at an acceleration of 24, would cost about 3 m, so staying
    // within 0.5 m of the starting height rules out a fall.
    EXPECT_GT(Pos().y, 5.5f) << "no fall while flying";
    const float y = Pos().y;
    // Pressed on the input directly and released by hand, so the button stays down for all 60
    // frames of the climb.
    engine::Input().Press(JumpButton);
    Step(60);
    engine::Input().Release(JumpButton);
    EXPECT_GT(Pos().y, y + 0.5f) << "jump held rises";
}

}  // namespace
