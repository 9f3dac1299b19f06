/*
 * Drives a BodyAnimator frame by frame in a small player rig and checks what it leaves behind:
 * animator parameters, body offset, bone physics, renderer state and log lines. Tests on the main
 * fixture call Build, which assembles player, camera rig and model, lets a subclass adjust
 * settings through Configure, and then activates the body. They then write controller, health or
 * look values by hand, advance frames with Step or GroundedFrame, and read the result. Pure angle
 * and magnitude functions are tested without a rig, missing pieces with a rig of their own, and a
 * final test loads an authored scene. Expected numbers depend on the settings in Build, so
 * changing one there can shift several tests.
 */
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Player/Body/BodyAnimator.h"
#include "Core/Base/Player/Controller/MouseLook.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Root/Input/Scripts/LookJoystickController.h"
#include "Core/Base/Player/HealthManager.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Assets.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/ConeTwistJoint.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/SkinnedMeshRenderer.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vector3;
using Vorlun::Player::BodyAnimator;
using State = Vorlun::Player::PlayerController::CharacterState;

// Looked up in the captured log, so it has to match the avatar's text. Ragdoll tests also assert
// its absence, which would prove nothing if the two texts drifted apart.
constexpr const char* NoPartsLine = "[Player Body] Cannot activate body ragdoll. Ragdoll Parts was not located!";

// Builds the smallest controller the avatar can drive: the parameters the tests read back, and one
// layer with a looping one-second state. No transitions exist, so the tests judge the written
// parameters and not which state plays.
std::shared_ptr<engine::AnimatorController> BodyController() {
    auto c = std::make_shared<engine::AnimatorController>();
    for (const char* b : {"Idle", "Crouch", "ClimbLadder", "Jump", "Run", "TurningRight", "TurningLeft"})
        c->parameters.push_back({b, "Bool"});
    for (const char* f : {"Movement", "ClimbSpeed", "AnimationSpeed"}) c->parameters.push_back({f, "Float"});
    engine::AnimatorController::Layer base;
    base.name = "Base";
    engine::AnimatorController::State idle;
    idle.name = "Idle";
    idle.length = 1;
    idle.loop = true;
    base.states.push_back(idle);
    c->layers.push_back(base);
    // Resolve comes after the parameters and the layer are in place. EXPECT records a failure
    // without leaving the function, which has to return a controller.
    EXPECT_TRUE(c->Resolve());
    return c;
}

// One NaN or infinite component is enough to fail. The rotation overload checks w as well, because
// a bad quaternion may show up in that part alone.
bool AllFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool AllFinite(engine::Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The player rig on a floor: the player with its capsule and health, the camera rig with the look
// and the main camera, and the body model with its animator, two ragdoll bones joined by a cone
// joint, a skinned renderer and a spine bone. The body is activated last, so its creation finds
// the whole rig.
class BodyAnimatorTest : public testhost::EngineTest {
protected:
    // Build is not called here, so each test can pick a rig with or without bones and change
    // settings before its first frame.
    void SetUp() override {
        EngineTest::SetUp();
        NewScene();
    }

    // Assembles the rig from the outside in, because later pieces hang from earlier ones and
    // Configure may use them. With withRagdoll false, hips and spine stay null, so Bodies,
    // Colliders and ExpectRagdoll must not be called.
    void Build(bool withRagdoll = true) {
        auto* floor = Spawn("Floor")->AddComponent<engine::BoxCollider>();
        // A box one unit high centred at -0.5 has its top at y = 0, the level the other heights
        // are measured from.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->size = {20, 1, 20};

        player = Spawn("Player");
        player->SetTag("Player");
        // The body hangs 1.05 below this point, so 1.05 - 1.05 puts its root exactly on the floor
        // top at y = 0.
        player->transform().SetPosition({0, 1.05f, 0});
        capsule = player->AddComponent<engine::CharacterController>();
        controller = player->AddComponent<Vorlun::Player::PlayerController>();
        // The tests set the controller's state by hand; its own frame would overwrite it.
        controller->SetEnabled(false);
        health = player->AddComponent<Vorlun::Player::HealthManager>();

        stick = Spawn("LookStick")->AddComponent<Root::Input::LookJoystickController>();
        engine::GameObject* rigObject = Spawn("CameraRig", player);
        rigObject->transform().SetLocalPosition({0, 0.6f, 0});
        look = rigObject->AddComponent<Vorlun::Player::MouseLook>();
        rig = rigObject->AddComponent<Vorlun::Systems::ScriptManager>();
        engine::GameObject* cameraObject = Spawn("MainCamera", rigObject);
        cameraObject->transform().SetLocalPosition({0, 0, 0.1f});
        rig->MainCamera = cameraObject->AddComponent<engine::Camera>();

        body = Spawn("HeroBody", player);
        // Switched off before the component is added, so creation waits until SetActive(true) at
        // the end and finds the settings below already filled in.
        body->SetActive(false);
        body->transform().SetLocalPosition({0, -1.05f, 0});
        avatar = body->AddComponent<BodyAnimator>();
        avatar->AdjustSmooth = 10;
        avatar->TurnSmooth = 10;
        avatar->rotateBodySpeed = 0.2f;
        avatar->spineMaxRotation = {-60, 60};
        avatar->crouchOffset = {0, -0.3f, 0};
        avatar->proneOffset = {0, -0.8f, -0.5f};
        // Equals the local position given above, so a standing body starts at its target and has
        // nothing to slide. The crouch and stand checks in the posture test rely on these offsets.
        avatar->originalOffset = {0, -1.05f, 0};

        engine::GameObject* model = Spawn("Model", body);
        animator = model->AddComponent<engine::Animator>();
        animator->SetController(BodyController());
        renderer = Spawn("Mesh", model)->AddComponent<engine::SkinnedMeshRenderer>();
        // Both bones sit below the animator's object, which is where the avatar collects its
        // ragdoll parts. Each has one rigidbody and one collider, giving the two parts the ragdoll
        // test expects.
        if (withRagdoll) {
            hips = Spawn("Hips", model);
            hips->transform().SetLocalPosition({0, 1, 0});
            auto* hipBox = hips->AddComponent<engine::BoxCollider>();
            hipBox->size = {0.4f, 0.3f, 0.3f};
            // The hips need their rigidbody before the spine's joint is set up, since the joint
            // looks it up as its connected body.
            hips->AddComponent<engine::Rigidbody>()->mass = 3;
            spine = Spawn("Spine", hips);
            spine->transform().SetLocalPosition({0, 0.4f, 0});
            auto* spineCapsule = spine->AddComponent<engine::CapsuleCollider>();
            spineCapsule->radius = 0.12f;
            spineCapsule->height = 0.5f;
            spine->AddComponent<engine::Rigidbody>();
            auto* joint = spine->AddComponent<engine::ConeTwistJoint>();
            joint->connectedBody = hips->GetComponent<engine::Rigidbody>();
            joint->anchor = {0, -0.2f, 0};
            joint->axis = {0, 1, 0};
            joint->swingAxis = {1, 0, 0};
            avatar->SpineBones.push_back({spine, 0.2f, 0.6f});
        }
        // Runs with the whole rig present but the body still inactive. Overrides can therefore
        // reach look, hips and player, and their settings are in place before the avatar is
        // created.
        Configure(*avatar);
        body->SetActive(true);
    }

    // Empty by default, so the plain fixture keeps the settings from Build. Subclasses override it
    // for values the avatar must see from its start.
    virtual void Configure(BodyAnimator& /*a*/) {}

    // One frame standing on the floor: the capsule reports the ground.
    void GroundedFrame() {
        // The small downward move comes before the step, so the frame already sees the contact. A
        // ragdoll switches the capsule off, and then the move is skipped.
        if (capsule->enabled()) capsule->Move({0, -0.05f, 0});
        Step();
    }

    // Returns hips first, then spine. Both pointers are dereferenced, so a rig built with bones is
    // required.
    std::vector<engine::Rigidbody*> Bodies() const {
        return {hips->GetComponent<engine::Rigidbody>(), spine->GetComponent<engine::Rigidbody>()};
    }
    std::vector<engine::Collider*> Colliders() const {
        return {hips->GetComponent<engine::Collider>(), spine->GetComponent<engine::Collider>()};
    }
    // Checks the two opposite halves of the switch. With on = true the capsule is off, while the
    // bones are non-kinematic, use gravity and have enabled colliders; with on = false each of
    // these is reversed. The streamed names tell which bone failed.
    void ExpectRagdoll(bool on) {
        EXPECT_EQ(capsule->enabled(), !on) << "capsule";
        for (auto* rb : Bodies()) {
            EXPECT_EQ(rb->isKinematic, !on) << rb->gameObject().name();
            EXPECT_EQ(rb->useGravity, on) << rb->gameObject().name();
        }
        for (auto* c : Colliders()) EXPECT_EQ(c->enabled(), on) << c->gameObject().name();
    }

    // Plain pointers into the scene, null until Build fills them; the tests never delete them.
    // camera objects have no field here and are reached through rig->MainCamera.
    engine::GameObject* player = nullptr;
    engine::CharacterController* capsule = nullptr;
    Vorlun::Player::PlayerController* controller = nullptr;
    Vorlun::Player::HealthManager* health = nullptr;
    Vorlun::Player::MouseLook* look = nullptr;
    Root::Input::LookJoystickController* stick = nullptr;
    Vorlun::Systems::ScriptManager* rig = nullptr;
    engine::GameObject* body = nullptr;
    BodyAnimator* avatar = nullptr;
    engine::Animator* animator = nullptr;
    engine::SkinnedMeshRenderer* renderer = nullptr;
    engine::GameObject* hips = nullptr;
    engine::GameObject* spine = nullptr;
};

// ---- Pure functions ---------------------------------------------------------------------------

struct AngleCase {
    // Passed to CaseName together with the case index to form the test's name.
    const char* name;
    float x, y;
    int increase;  // dirAngleIncrease
    // In degrees, with 0 straight ahead and positive to the right.
    float expected;
};

// Uses the engine host because a component needs an object to live on, but skips the player rig.
class BodyAnimatorInputToAngleTest : public testhost::EngineTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(BodyAnimatorInputToAngleTest, TurnsBackwardMovementToTheBackDiagonal) {
    const AngleCase& c = GetParam();
    engine::GameObject* o = Spawn("Body");
    o->SetActive(false);  // no creation: the function needs no rig
    auto* a = o->AddComponent<BodyAnimator>();
    // Set per case, as it both widens the sideways band and is added to the turn once the angle
    // lies past that band.
    a->dirAngleIncrease = c.increase;
    float angle = a->InputToAngle(c.x, c.y);
    EXPECT_TRUE(std::isfinite(angle));
    // The tolerance leaves room for expected values written with four decimals, such as 101.3099.
    EXPECT_NEAR(angle, c.expected, 1e-3);
}

// The values fit the angle of (x, y) measured from straight ahead, turned by 180 once it passes 90
// plus the increase. Back right (1, -1) is 135, giving 135 - 180 = -45; an increase of 30 takes
// off another 30, giving -75. With (1, -0.2) the angle is 101.3, inside 90 + 30, so it stays. With
// (1, -0.01) and no increase, 90.5729 is already past 90 and becomes -89.4271.
INSTANTIATE_TEST_SUITE_P(
    Cases, BodyAnimatorInputToAngleTest,
    ::testing::Values(AngleCase{"ahead", 0, 1, 0, 0}, AngleCase{"right", 1, 0, 0, 90}, AngleCase{"left", -1, 0, 0, -90},
                      AngleCase{"straight back", 0, -1, 0, 0}, AngleCase{"at rest", 0, 0, 0, 0},
                      AngleCase{"back right", 1, -1, 0, -45}, AngleCase{"back left", -1, -1, 0, 45},
                      AngleCase{"back right wider band", 1, -1, 30, -75},
                      AngleCase{"inside the wider band", 1, -0.2f, 30, 101.3099f},
                      AngleCase{"just past the band", 1, -0.01f, 0, 0.5729f - 90}),
    [](const ::testing::TestParamInfo<AngleCase>& info) { return testhost::CaseName(info.index, info.param.name); });

struct MagnitudeCase {
    const char* name;
    float x, y;
    // The first is expected from InputMagnitude, which carries the direction as a sign; the second
    // from InputMagnitudeClamped, which drops the sign.
    float signedMagnitude, clamped;
};

class BodyAnimatorInputMagnitudeTest : public ::testing::TestWithParam<MagnitudeCase> {};

TEST_P(BodyAnimatorInputMagnitudeTest, IsAtMostOneAndNegativeBackward) {
    const MagnitudeCase& c = GetParam();
    // Both functions are called on the class, so neither an avatar nor a scene is needed.
    EXPECT_NEAR(BodyAnimator::InputMagnitude(c.x, c.y), c.signedMagnitude, 1e-5);
    EXPECT_NEAR(BodyAnimator::InputMagnitudeClamped(c.x, c.y), c.clamped, 1e-5);
}

// Input (0.3, 0.4) has length 0.5, and its backward twin gives -0.5 signed but 0.5 clamped. (3, 4)
// has length 5 and is cut to 1. The sign does not flip right at zero: y = -0.005 still yields a
// positive 0.500025, so slight stick noise does not reverse the movement.
INSTANTIATE_TEST_SUITE_P(
    Cases, BodyAnimatorInputMagnitudeTest,
    ::testing::Values(MagnitudeCase{"ahead", 0, 1, 1, 1}, MagnitudeCase{"back", 0, -1, -1, 1},
                      MagnitudeCase{"partial", 0.3f, 0.4f, 0.5f, 0.5f},
                      MagnitudeCase{"partial back", 0.3f, -0.4f, -0.5f, 0.5f},
                      MagnitudeCase{"over one", 3, 4, 1, 1}, MagnitudeCase{"over one back", 3, -4, -1, 1},
                      MagnitudeCase{"barely back counts as ahead", 0.5f, -0.005f, 0.500025f, 0.500025f},
                      MagnitudeCase{"at rest", 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<MagnitudeCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// The cases share one animator, so each change of side also proves that the flag set by the case
// before is cleared.
TEST_F(BodyAnimatorTest, TurnAnimationSetsExactlyOneFlagWithZeroCountingAsLeft) {
    Build();
    struct Case {
        float angle;
        // Right needs an angle above zero: 0.001 is enough, 0 is not. NaN fails such a comparison
        // and therefore lands on the left, so even a bad angle leaves exactly one flag set.
        bool right, left;
    } cases[] = {{25, true, false}, {-25, false, true}, {0, false, true}, {0.001f, true, false}, {std::nanf(""), false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        avatar->TurnAnimation(c.angle);
        EXPECT_EQ(animator->GetBool("TurningRight"), c.right);
        EXPECT_EQ(animator->GetBool("TurningLeft"), c.left);
    }
}

// ---- Ragdoll ----------------------------------------------------------------------------------

TEST_F(BodyAnimatorTest, RagdollSwitchesKinematicGravityCollidersAndTheCapsule) {
    // The step after Build is needed because the avatar switches the ragdoll off when the scene
    // starts. Without it, the first ExpectRagdoll(false) would look at bones nobody has set.
    Build();
    Step();
    // A fatal assert, because the next check reads the part at index 1.
    ASSERT_EQ(avatar->RagdollParts().size(), 2u) << "one part per body below the animator";
    EXPECT_EQ(avatar->RagdollParts()[1].collider.Get(), spine->GetComponent<engine::Collider>());
    ExpectRagdoll(false);  // the scene start turned it off

    // Taken before the switch. The hips start one unit above the body root, which leaves room for
    // the required drop of more than 0.3.
    float hipY = hips->transform().position().y;
    avatar->Ragdoll(true);
    ExpectRagdoll(true);
    StepSeconds(1);
    EXPECT_LT(hips->transform().position().y, hipY - 0.3f) << "the parts fall once simulated";

    avatar->Ragdoll(false);
    ExpectRagdoll(false);
    // Measured after switching back, wherever the fall left the hips, so the check is about
    // holding still and not about returning to the start height.
    float heldY = hips->transform().position().y;
    StepSeconds(0.5);
    EXPECT_NEAR(hips->transform().position().y, heldY, 1e-4) << "kinematic parts stay where the bones put them";
    EXPECT_FALSE(logs.Contains(NoPartsLine));
}

TEST_F(BodyAnimatorTest, WithoutRagdollPartsOnlyTheErrorLineHappens) {
    // Builds no bones, so the avatar finds no parts and each Ragdoll call should log the error and
    // do nothing else.
    Build(false);
    Step();
    EXPECT_EQ(logs.Count(NoPartsLine), 1) << "the scene start's Ragdoll(false)";
    // With parts, Ragdoll(false) would enable the capsule. Disabling it first makes a wrongly
    // applied switch visible.
    capsule->SetEnabled(false);
    avatar->Ragdoll(false);
    EXPECT_FALSE(capsule->enabled()) << "the capsule is left as it was";
    // The mirror case: Ragdoll(true) would disable the capsule, so it starts enabled here. With
    // the scene start and the two calls in this test, the line count reaches 3.
    capsule->SetEnabled(true);
    avatar->Ragdoll(true);
    EXPECT_TRUE(capsule->enabled());
    EXPECT_EQ(logs.Count(NoPartsLine), 3);
}

// ---- Death ------------------------------------------------------------------------------------

class BodyAnimatorDeathTest : public BodyAnimatorTest {
protected:
    // Hangs the death camera's parent below the hips, so tests on this fixture need a rig with
    // bones. The limb lists hold one object each, one to be shown on the given layer and one to be
    // switched off.
    void Configure(BodyAnimator& a) override {
        a.ragdollDeath = true;
        camRoot = Spawn("CamRoot", player);
        camRoot->transform().SetLocalPosition({0, 0.6f, 0});
        deathParent = Spawn("DeathCam", hips);
        deathParent->transform().SetLocalPosition({0.1f, 0.2f, 0});
        limbShown = Spawn("Head", body);
        limbHidden = Spawn("Arms", body);
        a.CameraRoot = camRoot;
        a.NewDeathCamParent = deathParent;
        a.ActivateLimbs = {limbShown};
        a.DeactivateLimbs = {limbHidden};
        a.LimbVisibleLayer = 9;
    }
    engine::GameObject* camRoot = nullptr;
    engine::GameObject* deathParent = nullptr;
    engine::GameObject* limbShown = nullptr;
    engine::GameObject* limbHidden = nullptr;
};

// Goes through three stages: a living frame as a baseline, the frame that notices the death, and
// half a second of frames in which the test undoes the avatar's work to see whether it is done
// again.
TEST_F(BodyAnimatorDeathTest, DeathRunsOnceDroppingTheRagdollAndStoppingTheAnimator) {
    Build();
    GroundedFrame();
    ExpectRagdoll(false);
    // Only changes the health; the avatar reacts during the following frame, which is why a frame
    // is run before anything is checked.
    health->InstantDeath();
    GroundedFrame();

    EXPECT_TRUE(avatar->isDead());
    ExpectRagdoll(true);
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(camRoot->parent(), deathParent);
    // The camera root had a local height of 0.6 under the player. A zero offset shows it was
    // snapped to the new parent and did not keep its old place.
    EXPECT_NEAR(camRoot->transform().localPosition().Magnitude(), 0, 1e-5);
    EXPECT_EQ(limbShown->layer(), 9);
    EXPECT_FALSE(limbHidden->activeSelf());

    // Later frames change nothing the avatar owns, whatever the controller does.
    std::vector<engine::Animator::ParameterWrite> writes;
    // Captures each parameter write, so even one that repeats the current value would count as
    // activity after death.
    animator->RecordParameterWrites(&writes);
    capsule->SetEnabled(true);  // someone else's switch: the avatar must not fight over it again
    limbHidden->SetActive(true);
    camRoot->SetParent(player, true);
    // Recorded after death, so the comparison below is against the frozen pose and not the
    // standing one.
    Vector3 bodyPos = body->transform().localPosition();
    engine::Quaternion bodyRot = body->transform().localRotation();
    // On a living avatar these values would turn the body, change the movement and slide it to the
    // crouch offset. A dead one has to ignore all of them.
    controller->inputX = 1;
    controller->inputY = -1;
    controller->velMagnitude = 3;
    controller->characterState = State::Crouch;
    StepSeconds(0.5);
    // Detaches the recorder, which was given the address of a local vector, before that vector
    // goes out of scope.
    animator->RecordParameterWrites(nullptr);
    EXPECT_TRUE(writes.empty()) << writes.size() << " parameter writes after death";
    EXPECT_TRUE(capsule->enabled());
    EXPECT_TRUE(limbHidden->activeSelf());
    EXPECT_EQ(camRoot->parent(), player);
    EXPECT_EQ(body->transform().localPosition(), bodyPos);
    EXPECT_TRUE(body->transform().localRotation() == bodyRot);
    EXPECT_FALSE(logs.Contains(NoPartsLine));
}

TEST_F(BodyAnimatorDeathTest, WithoutRagdollDeathTheBodyFreezesInPlace) {
    Build();
    // Overrides the true set in Configure. It has to happen before the death frame, when the
    // avatar takes one of its two ways to die.
    avatar->ragdollDeath = false;
    GroundedFrame();
    health->InstantDeath();
    GroundedFrame();
    EXPECT_TRUE(avatar->isDead());
    EXPECT_FALSE(animator->enabled());
    // The capsule stays enabled and the bones stay kinematic, so nothing falls although the
    // animator has stopped.
    ExpectRagdoll(false);
    EXPECT_NE(camRoot->parent(), deathParent) << "the camera moves onto the body only for a ragdoll death";
    EXPECT_EQ(limbShown->layer(), 9);
    EXPECT_FALSE(limbHidden->activeSelf());
}

// ---- Each frame -------------------------------------------------------------------------------

TEST_F(BodyAnimatorTest, MovingStraightBackGivesAngleZeroAndNegativeMovement) {
    // Input (0, -1) has the signed magnitude -1 and the direction angle 0. The avatar should thus
    // play the movement backward and not turn the body around.
    Build();
    GroundedFrame();
    controller->inputY = -1;
    controller->velMagnitude = 2;
    GroundedFrame();
    EXPECT_NEAR(animator->GetFloat("Movement"), -1, 1e-5);
    EXPECT_FALSE(animator->GetBool("Idle"));
    StepSeconds(1);
    // Compared as an angle difference, since a yaw read back as 359.999 would be just as correct
    // as 0.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, body->transform().localEulerAngles().y), 0, 1e-3)
        << "the body keeps facing ahead";
}

TEST_F(BodyAnimatorTest, StandingStillWithASmallSidewaysPushBlocksWalking) {
    // Walks first, so that the later idle state has to come from blocking and not from the start
    // values.
    Build();
    controller->inputY = 1;
    controller->velMagnitude = 2;
    controller->isRunning = true;
    GroundedFrame();
    EXPECT_TRUE(animator->GetBool("Run"));
    EXPECT_FALSE(animator->GetBool("Idle"));

    // This input has a length of about 0.50, so Movement would be clearly above zero if walking
    // were not blocked.
    controller->inputX = 0.05f;
    controller->inputY = 0.5f;  // stick still held: only the speed says standing
    controller->velMagnitude = 0.1f;
    GroundedFrame();
    EXPECT_TRUE(animator->GetBool("Idle")) << "blocked walking reads as idle";
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_EQ(animator->GetFloat("Movement"), 0);

    controller->velMagnitude = 0.15f;  // between the stop and start speeds: still blocked
    GroundedFrame();
    EXPECT_TRUE(animator->GetBool("Idle"));
}

// The order of the cases is part of the test, because prone has no base speed of its own here. It
// reads 1.2 after standing and 0.7 after crouching, while running (1.0) and water (0.5) replace
// the kept value.
TEST_F(BodyAnimatorTest, ProneKeepsTheAnimationSpeedOfTheLastOtherPosture) {
    Build();
    // With velocity scaling off, the parameter shows the posture's speed directly. The last part
    // switches it on again to test the upper limit.
    avatar->velocityBasedAnim = false;
    avatar->animWalkSpeed = 1.2f;
    avatar->animCrouchSpeed = 0.7f;
    struct Case {
        State posture;
        bool running, water;
        float expected;
    } cases[] = {
        {State::Stand, false, false, 1.2f}, {State::Prone, false, false, 1.2f}, {State::Crouch, false, false, 0.7f},
        {State::Prone, false, false, 0.7f}, {State::Prone, true, false, 1.0f},  {State::Prone, false, true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.posture));
        controller->characterState = c.posture;
        controller->isRunning = c.running;
        controller->isInWater = c.water;
        GroundedFrame();
        EXPECT_NEAR(animator->GetFloat("AnimationSpeed"), c.expected, 1e-5);
    }
    // Water and running are cleared as well, since either would replace the standing speed. A
    // velocity of 5 then has to come out as 1.2.
    avatar->velocityBasedAnim = true;
    controller->isInWater = false;
    controller->isRunning = false;
    controller->characterState = State::Stand;
    controller->velMagnitude = 5;
    GroundedFrame();
    EXPECT_NEAR(animator->GetFloat("AnimationSpeed"), 1.2f, 1e-5) << "speed clamped to the posture's base";
}

TEST_F(BodyAnimatorTest, PostureOffsetsAndLadderFlags) {
    Build();
    controller->slidingMask = 0;  // nothing under the ground sphere: airborne unless a move lands
    controller->isControllable = false;
    controller->characterState = State::Crouch;
    // Plain steps are used because GroundedFrame would move the capsule onto the floor and spoil
    // the airborne check. Two seconds let the body cover the 0.75 from -1.05 to -0.3 to within
    // 1e-3.
    StepSeconds(2);
    EXPECT_NEAR(body->transform().localPosition().y, -0.3f, 1e-3) << "the body slides to the crouch offset";
    EXPECT_TRUE(animator->GetBool("Crouch"));
    EXPECT_TRUE(animator->GetBool("Jump")) << "not grounded while locked";

    controller->characterState = State::Stand;
    // The player is still off the ground, so a false Jump below shows that the ladder takes
    // priority. ClimbSpeed follows the forward input of 0.6.
    controller->ladderReady = true;
    controller->inputY = 0.6f;
    StepSeconds(2);
    EXPECT_NEAR(body->transform().localPosition().y, -1.05f, 1e-3);
    EXPECT_TRUE(animator->GetBool("ClimbLadder"));
    EXPECT_FALSE(animator->GetBool("Idle"));
    EXPECT_FALSE(animator->GetBool("Jump"));
    EXPECT_NEAR(animator->GetFloat("ClimbSpeed"), 0.6f, 1e-5);
}

// Three phases: prone hides the mesh, standing brings it back, and prone with the option off
// leaves it visible. The middle phase matters, because otherwise the last one would start from a
// hidden renderer.
TEST_F(BodyAnimatorTest, ProneHidesTheBodyRenderersOnlyWithProneDisableBody) {
    Build();
    avatar->proneDisableBody = true;
    controller->isControllable = false;
    controller->characterState = State::Prone;
    StepSeconds(2);
    EXPECT_FALSE(renderer->enabled());
    controller->characterState = State::Stand;
    StepSeconds(2);
    EXPECT_TRUE(renderer->enabled());
    avatar->proneDisableBody = false;
    controller->characterState = State::Prone;
    StepSeconds(2);
    EXPECT_TRUE(renderer->enabled());
}

TEST_F(BodyAnimatorTest, LookTurningFlagsFollowTheLookDeltaWhileTheLookIsOn) {
    Build();
    GroundedFrame();
    struct Case {
        float delta;
        bool lookOn, right, left;
    } cases[] = {{1, true, true, false}, {-1, true, false, true}, {0.3f, true, false, false}, {1, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        // Fed anew for each case and before the frame, so the avatar reads this case's delta
        // during the step.
        stick->MovePointer({c.delta, 0});
        look->SetEnabled(c.lookOn);
        GroundedFrame();
        EXPECT_EQ(animator->GetBool("TurningRight"), c.right);
        EXPECT_EQ(animator->GetBool("TurningLeft"), c.left);
    }
}

// Counterpart of the hidden-body test below: with default settings, the start must leave shadows,
// layer and look clamp untouched.
TEST_F(BodyAnimatorTest, DefaultStartKeepsShadowsAndLeavesTheLookUnclamped) {
    Build();
    controller->isControllable = false;  // in the air and locked: the frame leaves "Idle" alone
    Step();
    EXPECT_TRUE(animator->GetBool("Idle")) << "set when the scene starts";
    EXPECT_EQ(renderer->shadowCastingMode, engine::Renderer::ShadowCasting::On);
    EXPECT_EQ(renderer->gameObject().layer(), 0);
    EXPECT_FALSE(look->bodyClamp) << "without the angled body the look turns freely";
}

class BodyAnimatorHiddenTest : public BodyAnimatorTest {
protected:
    // These are start-time settings, so they are given here and not after Build. The look already
    // exists at this point and can be turned to 10 degrees in advance.
    void Configure(BodyAnimator& a) override {
        a.enableShadows = false;
        a.visibleToCamera = false;
        a.InvisibleLayer = 12;
        a.angledBody = true;
        a.minBodyMaxDeadzone = -40;
        a.maxBodyMaxDeadzone = 50;
        look->rotationX = 10;
    }
};

TEST_F(BodyAnimatorHiddenTest, StartHidesTheBodyAndCentresTheLookClampOnTheView) {
    Build();
    Step();
    EXPECT_EQ(renderer->shadowCastingMode, engine::Renderer::ShadowCasting::Off);
    EXPECT_EQ(renderer->gameObject().layer(), 12);
    EXPECT_TRUE(look->bodyClamp);
    // The dead zone is shifted by the look's current rotation of 10: -40 + 10 = -30 and 50 + 10 =
    // 60. Without the shift, the view could start off-centre in its own range.
    EXPECT_NEAR(look->clampRange.x, -30, 1e-4);
    EXPECT_NEAR(look->clampRange.y, 60, 1e-4);
}

TEST_F(BodyAnimatorTest, SpineBendsTowardTheCameraAfterTheAnimation) {
    Build();
    engine::GameObject* cameraObject = &rig->MainCamera.Get()->gameObject();
    cameraObject->transform().SetLocalPosition({1, 0, 1});  // 45° to the right of the body
    // The bend is smoothed, so it is given 60 frames to build up. The check asks for more than one
    // degree and not for 45, since how much the bone takes depends on its settings.
    for (int i = 0; i < 60; ++i) GroundedFrame();
    engine::Quaternion bent = spine->transform().localRotation();
    EXPECT_GT(engine::Quaternion::Angle(engine::Quaternion::Identity(), bent), 1.0f);
    EXPECT_TRUE(AllFinite(bent));
    EXPECT_NEAR(animator->transform().localPosition().Magnitude(), 0, 1e-6) << "the model stays on the body root";
}

TEST_F(BodyAnimatorTest, AngledBodyStandingStillPlaysTheTurnPastItsTurnLimits) {
    Build();
    // The turn limits of 30 lie well inside the dead zone of 80. A camera between the two should
    // start the turn animation without rotating the body itself.
    avatar->angledBody = true;
    avatar->minAngleBody = -30;
    avatar->maxAngleBody = 30;
    avatar->minBodyMaxDeadzone = -80;
    avatar->maxBodyMaxDeadzone = 80;
    engine::GameObject* cameraObject = &rig->MainCamera.Get()->gameObject();
    struct Case {
        const char* name;
        Vector3 camera;  // in the rig; the body faces +z
        bool right, left;
    } cases[] = {
        {"ahead", {0, 0, 1}, false, false},
        {"inside the limits", {0.3f, 0, 1}, false, false},
        {"past the right limit", {1, 0, 1}, true, false},
        {"past the left limit", {-1, 0, 1}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cameraObject->transform().SetLocalPosition(c.camera);
        GroundedFrame();  // the spine angle is measured at the end of a frame
        GroundedFrame();
        EXPECT_EQ(animator->GetBool("TurningRight"), c.right);
        EXPECT_EQ(animator->GetBool("TurningLeft"), c.left);
        EXPECT_NEAR(engine::Mathf::DeltaAngle(0, body->transform().eulerAngles().y), 0, 1e-3)
            << "the body keeps the player's heading";
    }
}

// Degenerate poses and settings that could make NaN: the camera exactly at the body's origin
// (atan2 of zeros), a zero-scale body, zero smoothing times, reversed spine bounds, and a paused
// game (zero frame time).
TEST_F(BodyAnimatorTest, DegenerateSetupsKeepEveryTransformFinite) {
    Build();
    avatar->angledBody = true;
    avatar->spineMaxRotation = {30, -30};
    avatar->rotateBodySpeed = 0;
    avatar->TurnSmooth = 0;
    avatar->minBodyMaxDeadzone = -1;
    avatar->maxBodyMaxDeadzone = 1;
    engine::GameObject* cameraObject = &rig->MainCamera.Get()->gameObject();
    // Becoming a child of the body with a zero offset keeps the camera on the body's origin even
    // if the body moves in later frames.
    cameraObject->SetParent(body, false);
    cameraObject->transform().SetLocalPosition(Vector3::Zero());
    GroundedFrame();
    // Applied after one frame at normal scale, so the avatar meets the zero scale with values
    // carried over from a valid pose. The ten frames give a NaN time to spread through the
    // smoothing.
    body->transform().SetLocalScale(Vector3::Zero());
    for (int i = 0; i < 10; ++i) GroundedFrame();
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i) GroundedFrame();
    // The time scale is a global setting and is put back to 1. The frame after it checks that
    // values stored during the pause do not break the first frame with time passing again.
    engine::Time::SetTimeScale(1);
    GroundedFrame();
    // Local values are checked because these are what the avatar and the animator write.
    for (engine::GameObject* o : {body, spine, &animator->gameObject()}) {
        SCOPED_TRACE(o->name());
        EXPECT_TRUE(AllFinite(o->transform().localPosition()));
        EXPECT_TRUE(AllFinite(o->transform().localRotation()));
    }
}

// ---- Set-up faults ----------------------------------------------------------------------------

struct MissingCase {
    // Serves as both test name and switch: the test leaves out the piece whose name matches. A
    // misspelt name would match nothing and build a complete rig, so no error would be logged.
    const char* name;
    const char* message;
};

class BodyAnimatorMissingTest : public BodyAnimatorTest, public ::testing::WithParamInterface<MissingCase> {};

// Builds its own rig and not the one from Build, since pieces have to be left out before the
// avatar is created.
TEST_P(BodyAnimatorMissingTest, AMissingPieceStopsTheAvatarWithItsLine) {
    const std::string which = GetParam().name;
    // The rig without the one piece, built before the body is created.
    auto* p = Spawn("Player");
    p->SetTag("Player");
    p->AddComponent<engine::CharacterController>();
    if (which != "controller") p->AddComponent<Vorlun::Player::PlayerController>();
    if (which != "health") p->AddComponent<Vorlun::Player::HealthManager>();
    engine::GameObject* r = Spawn("Rig", p);
    if (which != "look") r->AddComponent<Vorlun::Player::MouseLook>();
    // Leaving out the script manager also leaves out the camera it would hold. The expected line
    // is still the script manager's, so that lookup has to stop the avatar before the camera is
    // asked for.
    if (which != "rig") {
        auto* sm = r->AddComponent<Vorlun::Systems::ScriptManager>();
        if (which != "camera") sm->MainCamera = Spawn("Cam", r)->AddComponent<engine::Camera>();
    }
    engine::GameObject* b = Spawn("Body", p);
    b->SetActive(false);
    auto* a = b->AddComponent<BodyAnimator>();
    if (which != "animator") b->AddComponent<engine::Animator>();
    b->SetActive(true);
    // Three frames, so an avatar that kept running and logged its error each frame would exceed
    // the count of one.
    Step(3);
    EXPECT_EQ(logs.Count(GetParam().message), 1) << logs.Dump();
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(logs.Contains(NoPartsLine)) << "a stopped avatar does not start";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BodyAnimatorMissingTest,
    ::testing::Values(MissingCase{"controller", "[BodyAnimator] Could not find Player Controller reference!"},
                      MissingCase{"rig", "[BodyAnimator] Could not find Script Manager reference!"},
                      MissingCase{"health", "[BodyAnimator] Could not find Health Manager component in Player object!"},
                      MissingCase{"look", "[BodyAnimator] Could not find Mouse Look component!"},
                      MissingCase{"camera", "[BodyAnimator] Script Manager does not have a Main Camera assigned!"},
                      MissingCase{"animator", "[BodyAnimator] Could not find Animator component!"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- From scene data --------------------------------------------------------------------------

class BodyAnimatorSceneTest : public testhost::EngineTest {};

// Covers what the hand-built rig cannot: references and bones read from scene data. Checks a quiet
// start first, then the death frame, then the state two seconds into the fall.
TEST_F(BodyAnimatorSceneTest, AuthoredHeroBodyWithAThreeBoneRagdollDropsItAtDeath) {
    // The asset root and the registry have to be set before the load, which finds the scene
    // through them.
    engine::Assets::SetRoot(SHIPWRECK_FIXTURES_DIR);
    engine::Runtime::Get().SetSceneRegistry({{"PlayerBody", "Scenes/PlayerBody", 0}});
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("PlayerBody"));
    auto find = [](const char* name) { return engine::Runtime::Get().Find(name); };
    auto* avatar = find("HeroBody")->GetComponent<BodyAnimator>();
    auto* capsule = find("Player")->GetComponent<engine::CharacterController>();
    auto* health = find("Player")->GetComponent<Vorlun::Player::HealthManager>();
    ASSERT_TRUE(avatar && capsule && health);
    Step(5);
    // The minimal rig has no game manager or input; only the body and the loader must be quiet.
    auto bodyLines = [this] {
        // Counts warnings and worse from just two tags, so complaints by other components about
        // the sparse scene do not fail the test.
        int n = 0;
        for (const auto& line : logs.lines())
            if (line.level >= engine::LogLevel::Warning && (line.tag == "BodyAnimator" || line.tag == "SceneLoader")) ++n;
        return n;
    };
    EXPECT_EQ(bodyLines(), 0) << logs.Dump();
    ASSERT_EQ(avatar->RagdollParts().size(), 3u);
    EXPECT_TRUE(capsule->enabled());
    for (const auto& part : avatar->RagdollParts()) EXPECT_TRUE(part.rigidbody.Get()->isKinematic);

    engine::GameObject* hips = find("Hips");
    engine::GameObject* head = find("Head");
    float hipY = hips->transform().position().y;
    // Distance from hips to head while the pose is intact. It is compared again after the fall,
    // where a broken joint chain would show as a clearly larger gap.
    float neck = (head->transform().position() - hips->transform().position()).Magnitude();
    health->InstantDeath();
    Step();
    EXPECT_TRUE(avatar->isDead());
    EXPECT_FALSE(capsule->enabled());
    EXPECT_EQ(find("Main Camera")->parent(), find("DeathCamera")) << "the view rides on the ragdoll's head";
    // The head hangs on the hips through the spine, so both joints have to be active for the
    // distance check below to hold.
    for (auto* joint : {find("Spine")->GetComponent<engine::ConeTwistJoint>(), head->GetComponent<engine::ConeTwistJoint>()})
        EXPECT_TRUE(joint->isActive());
    StepSeconds(2);
    EXPECT_LT(hips->transform().position().y, hipY - 0.4f) << "the body collapsed";
    // Together with the drop of more than 0.4, this limits the result from both sides: the body
    // has fallen, but not through the ground.
    EXPECT_GT(hips->transform().position().y, 0.0f) << "onto the ground";
    EXPECT_NEAR((head->transform().position() - hips->transform().position()).Magnitude(), neck, 0.15f)
        << "the bones stayed joined";
    // Repeated because the first count was taken before the death, and the switch to the ragdoll
    // could log warnings of its own.
    EXPECT_EQ(bodyLines(), 0) << logs.Dump();
}

}  // namespace
