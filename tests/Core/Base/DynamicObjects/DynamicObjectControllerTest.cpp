/*
 * Drives the controller that lets a player drag doors, levers, drawers and valves or hold a long
 * use, using simulated gamepad input and whole frames. Fixture places one object under the
 * crosshair, Hold and Release work the Use button, and the tests read the hinge motor, the
 * fixture's own fields, the slider, the look and the arms sway. The first held frame only prepares
 * the hold and driving starts with the second, so many frame counts are written as 1 + n.
 * Parameterized suites repeat one scenario over kinds of fixture, locks, ways to release and ways
 * for a held fixture to disappear.
 */
#include "Core/Base/DynamicObjects/DynamicObjectController.h"

#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"
#include "tests/Host/CaseName.h"

#include "Core/Base/DynamicObjects/DynamicObject.h"
#include "Core/Base/Player/Camera/DelayEffect.h"

#include "Engine/Core/Observations.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/HingeJoint.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/UI/Slider.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

using Vorlun::Systems::DynamicObject;
using Vorlun::Systems::Type_Axis;
using Vorlun::Systems::Type_Dynamic;
using Vorlun::Systems::Type_Interact;
using Vorlun::Systems::Type_Use;

constexpr const char* UseButton = "<Gamepad>/buttonWest";
constexpr const char* MoveStick = "<Gamepad>/leftStick";
// Given both to each fixture and to the controller's InteractLayer; the two must agree, and the
// last test moves a fixture to layer 0 to show that it is then not found.
constexpr int FixtureLayer = 8;

// The share of the remaining gap that one eased frame covers, for smoothing factor k.
float EasedShare(float k) {
    // This is one smooth-damp step that starts with zero velocity; the cubic below approximates
    // e^x. For k = 10, x is 0.2, the denominator is about 1.2211 and the share about 0.0173.
    const float x = 2.0f / k;
    return 1.0f - (1.0f + x) / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

// The game scene with the HUD's valve slider and the arms sway; the camera looks along +z from the
// origin, so a fixture at z = 2 is under the crosshair, its origin 2 m away.
class DynamicObjectControllerTest : public GameManagerTest {
protected:
    void Configure(Manager& m) override {
        valveSlider = Panel("ValveSlider", false)->AddComponent<engine::Slider>();
        m.userInterface.ValveSlider = valveSlider;
        sway = rig->AddComponent<Vorlun::Player::DelayEffect>();
        hintText->observeAs = engine::ObservationKind::Popup;  // as the scenes' hint text
    }

    void SetUp() override {
        GameManagerTest::SetUp();
        dynamics->InteractLayer = FixtureLayer;
        dynamics->MaxHoldDistance = 3;
        // Door and lever speeds differ on purpose of the drive test: its expected motor force is
        // speed * 10, so 20 for a door and 30 for a lever, and a mix-up would show.
        dynamics->doorMoveSpeed = 2;
        dynamics->leverMoveSpeed = 3;
        dynamics->drawerMoveSpeed = 0.5f;
        dynamics->valveSliderSpeed = 0.5f;
        popupToken = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            if (kind == engine::ObservationKind::Popup) popups.push_back(text);
        });
    }

    void TearDown() override {
        // The listener captures this fixture, so it has to be removed before the fixture is gone;
        // otherwise a later test's popup would call into a dead object.
        engine::RemoveObservationListener(popupToken);
        GameManagerTest::TearDown();
    }

    // A fixture on a hinge, set up by `tune` before its components are created, then found by the
    // driver's ray.
    DynamicObject* Fixture(Type_Dynamic kind, const std::function<void(DynamicObject&)>& tune = {}) {
        engine::GameObject* o = Spawn("Fixture");
        o->SetActive(false);
        o->SetLayer(FixtureLayer);
        o->transform().SetPosition({0, 0, 2});
        o->AddComponent<engine::BoxCollider>()->size = engine::Vector3(1, 40, 0.1f);
        auto* body = o->AddComponent<engine::Rigidbody>();
        // A kinematic body is not moved by its joint, so a running motor cannot swing the fixture
        // away from the crosshair. Tests therefore check the motor's settings and not the
        // resulting motion.
        body->isKinematic = true;
        body->useGravity = false;
        hinge = o->AddComponent<engine::HingeJoint>();
        hinge->axis = {0, 1, 0};
        auto* fixture = o->AddComponent<DynamicObject>();
        fixture->dynamicType = kind;
        fixture->interactType = Type_Interact::Mouse;
        fixture->keyID = -1;
        fixture->Joint = hinge;
        // Runs after the defaults above, so a test can override them, for instance the interact
        // type, and before activation, so the component starts with the final values.
        if (tune) tune(*fixture);
        o->SetActive(true);
        Step(2);
        return fixture;
    }

    // The button stays down on return, so a following Step continues the same hold. Call Release
    // before the next Hold when a new press is meant.
    void Hold(int frames = 1) {
        engine::Input().Press(UseButton);
        Step(frames);
    }
    void Release() {
        // The extra frame lets the controller see the button go up; checks right after Release
        // rely on it.
        engine::Input().Release(UseButton);
        Step();
    }
    bool SliderShown() const { return valveSlider->gameObject().activeSelf(); }

    engine::Slider* valveSlider = nullptr;
    Vorlun::Player::DelayEffect* sway = nullptr;
    engine::HingeJoint* hinge = nullptr;
    std::vector<std::string> popups;
    int popupToken = 0;
};

TEST_F(DynamicObjectControllerTest, AOneFrameTapRunsOnlyTheFirstPassAndMovesNothing) {
    DynamicObject* door = Fixture(Type_Dynamic::Door);
    // The stick is fully to the left for the whole test, so even one driving frame would leave a
    // velocity on the motor.
    engine::Input().SetControl(MoveStick, engine::Vector2(-1, 0));
    Hold(1);
    Release();
    Step(5);

    EXPECT_FALSE(hinge->useMotor);
    EXPECT_EQ(hinge->motorTargetVelocity, 0);
    EXPECT_FALSE(door->isHolding);
    EXPECT_FALSE(dynamics->isHolding);
    EXPECT_TRUE(look->enabled());
}

// Doors and levers turn their hinge motor by the eased drag, drawers and movable parts get the
// vertical drag as their own input; the stick drags at half scale.
struct DriveCase {
    const char* name;
    Type_Dynamic kind;
    Type_Interact interact;
    bool reverse;
    float expectedHingeInput;   // the eased input's target; 0: the hinge stays off
    float expectedFixtureInput;  // what the fixture gets as `mouseInput`
};

class DynamicObjectControllerDriveTest : public DynamicObjectControllerTest,
                                         public ::testing::WithParamInterface<DriveCase> {};

TEST_P(DynamicObjectControllerDriveTest, EachKindIsDrivenByItsDragAxisFromTheSecondFrame) {
    const DriveCase& c = GetParam();
    DynamicObject* fixture = Fixture(c.kind, [&](DynamicObject& f) {
        f.interactType = c.interact;
        f.reverseMove = c.reverse;
        f.minMaxMove = engine::Vector2(2.5f, 1.5f);  // a drawer slides about where it stands
    });
    // Halved, the stick gives -0.4 across and 0.3 up. The two differ in size and sign, so a kind
    // that reads the wrong axis cannot pass.
    engine::Input().SetControl(MoveStick, engine::Vector2(-0.8f, 0.6f));
    constexpr int DriveFrames = 12;
    // One frame for the first pass and twelve that drive; only the twelve count in the easing
    // below.
    Hold(1 + DriveFrames);

    const bool lever = c.kind == Type_Dynamic::Lever;
    const float speed = lever ? dynamics->leverMoveSpeed : dynamics->doorMoveSpeed;
    // Each frame leaves 1 - share of the gap, so twelve frames leave about 0.983^12 = 0.81 and
    // cover about 0.19 of the target. A door's -0.4 becomes about -0.075, and times speed 2 and 10
    // the motor gets about -1.5.
    const float eased = c.expectedHingeInput * (1 - std::pow(1 - EasedShare(10), static_cast<float>(DriveFrames)));
    if (c.expectedHingeInput != 0) {
        EXPECT_TRUE(hinge->useMotor);
        EXPECT_NEAR(hinge->motorTargetVelocity, eased * speed * 10, 1e-3f);
        EXPECT_FLOAT_EQ(hinge->motorForce, speed * 10);
    } else {
        EXPECT_FALSE(hinge->useMotor);
        EXPECT_EQ(hinge->motorTargetVelocity, 0);
    }
    // Unlike the hinge input this one is not eased on the controller's side: a drawer gets 0.3 *
    // 0.5 = 0.15 at once, together with the smoothing factor checked below.
    EXPECT_FLOAT_EQ(fixture->mouseInput, c.expectedFixtureInput);
    if (c.expectedFixtureInput != 0) {
        EXPECT_FLOAT_EQ(fixture->mouseSmoothing, dynamics->drawerDragSmoothing);
    }
    EXPECT_TRUE(fixture->isHolding);
    EXPECT_FALSE(look->enabled());
    EXPECT_FALSE(sway->isEnabled);

    Release();
    // The release must undo each thing the hold took over: the held flag, the fixture's input, the
    // eased drag, the look and the sway.
    EXPECT_FALSE(fixture->isHolding);
    EXPECT_EQ(fixture->mouseInput, 0);
    EXPECT_EQ(dynamics->mouseSmooth, 0);
    EXPECT_TRUE(look->enabled());
    EXPECT_TRUE(sway->isEnabled);
}

// The movable part has the same expected numbers as the plain drawer, and the reversed drawer only
// the opposite sign. Both Animation cases expect zeros, because the interact type decides along
// with the kind whether the drag applies.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DynamicObjectControllerDriveTest,
    ::testing::Values(DriveCase{"MouseDoorByX", Type_Dynamic::Door, Type_Interact::Mouse, false, -0.4f, 0},
                      DriveCase{"AnimationDoorNotAtAll", Type_Dynamic::Door, Type_Interact::Animation, false, 0, 0},
                      DriveCase{"MouseLeverByY", Type_Dynamic::Lever, Type_Interact::Mouse, false, 0.3f, 0},
                      DriveCase{"DrawerByY", Type_Dynamic::Drawer, Type_Interact::Mouse, false, 0, 0.3f * 0.5f},
                      DriveCase{"ReversedDrawer", Type_Dynamic::Drawer, Type_Interact::Mouse, true, 0, -0.3f * 0.5f},
                      DriveCase{"MovablePartAsADrawer", Type_Dynamic::MovableInteract, Type_Interact::Mouse, false, 0,
                                0.3f * 0.5f},
                      DriveCase{"AnimationDrawerNotAtAll", Type_Dynamic::Drawer, Type_Interact::Animation, false, 0, 0}),
    [](const ::testing::TestParamInfo<DriveCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// A locked or jammed fixture without its key shows its hint every held frame and stays still; a
// found key lets the drag through.
struct LockCase {
    const char* name;
    Type_Use use;
    bool hasKey;
    bool drives;
};

class DynamicObjectControllerLockTest : public DynamicObjectControllerTest,
                                        public ::testing::WithParamInterface<LockCase> {};

TEST_P(DynamicObjectControllerLockTest, ALockedFixtureShowsItsHintWhileHeldAndDoesNotMove) {
    const LockCase& c = GetParam();
    Fixture(Type_Dynamic::Door, [&](DynamicObject& f) {
        f.useType = c.use;
        f.hasKey = c.hasKey;
        f.customText = "It won't budge.";
    });
    engine::Input().SetControl(MoveStick, engine::Vector2(-1, 0));
    engine::GameObject* panel = manager->gamePanels.HintMessagePanel.Get();
    // Hidden first, so that the panel can only be up later because the held fixture showed its
    // hint.
    panel->SetActive(false);

    // Held longer than the hint's own 3 s: each frame shows it again.
    Hold(static_cast<int>(4.5f / frameDelta));
    EXPECT_EQ(hinge->useMotor, c.drives);
    EXPECT_FALSE(look->enabled()) << "the look is off while held, locked or not";
    if (c.drives) {
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_TRUE(popups.empty());
        return;
    }
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(hintText->text(), "It won't budge.");
    ASSERT_EQ(popups.size(), 1u) << "one line while the hint stays up";
    EXPECT_EQ(popups[0], "HintText: It won't budge.");

    Release();
    // 2.5 s is within the hint's 3 s, counted from the last held frame, and the next 2.5 s make 5
    // s, well past it. If the time ran from the first held frame, the panel would already be gone
    // here.
    StepSeconds(2.5);
    EXPECT_TRUE(panel->activeSelf()) << "3 s from the last held frame";
    StepSeconds(2.5);
    EXPECT_FALSE(panel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Locks, DynamicObjectControllerLockTest,
    ::testing::Values(LockCase{"LockedWithoutKey", Type_Use::Locked, false, false},
                      LockCase{"JammedWithoutKey", Type_Use::Jammed, false, false},
                      LockCase{"LockedWithTheKeyFound", Type_Use::Locked, true, true},
                      LockCase{"Normal", Type_Use::Normal, false, true}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(DynamicObjectControllerTest, ALongUseStartsOverAfterAnEarlyReleaseAndStaysCompleteOnceDone) {
    int completed = 0;
    DynamicObject* charger = Fixture(Type_Dynamic::LongUse, [&](DynamicObject& f) {
        // With 60 frames to the second, a total of 1 s is reached after 60 driving frames; the 30
        // used first fill the slider to 0.5.
        f.totalTime = 1;
        f.onEndAction.AddListener([&completed] { ++completed; });
    });

    Hold(1 + 30);
    EXPECT_NEAR(charger->currentTime, 30 * frameDelta, 1e-4f);
    EXPECT_TRUE(SliderShown());
    EXPECT_NEAR(valveSlider->value(), 0.5f, 1e-4f);
    Release();
    EXPECT_FALSE(SliderShown());
    EXPECT_NEAR(charger->currentTime, 0.5f, 1e-4f) << "the progress stays until the next hold";

    Hold(1);
    EXPECT_EQ(charger->currentTime, 0) << "a new hold starts over";
    EXPECT_TRUE(SliderShown());
    EXPECT_EQ(valveSlider->value(), 0);
    // 70 frames are about 1.17 s, so the action is due well inside this stretch. The hold goes on
    // after it, and the count of 1 shows that it does not fire again.
    Step(70);
    EXPECT_EQ(completed, 1);
    EXPECT_GE(charger->currentTime, 1);
    EXPECT_FALSE(SliderShown());
    EXPECT_TRUE(dynamics->isHolding) << "a completed fixture stays held until Use goes up";
    Release();

    const float done = charger->currentTime;
    // A new press resets an unfinished fixture to 0 but must leave a finished one alone: the time
    // stays, the slider stays hidden and the action is not repeated.
    Hold(40);
    EXPECT_EQ(charger->currentTime, done);
    EXPECT_FALSE(SliderShown());
    EXPECT_EQ(completed, 1);
    Release();

    // The charger's refill makes it usable again.
    charger->currentTime = 0;
    // 61 driving frames are just over the full second. Completion depends on the current time
    // alone, so setting it back to 0 is enough for the action to run a second time.
    Hold(1 + 61);
    EXPECT_EQ(completed, 2);
}

TEST_F(DynamicObjectControllerTest, AValveTurnsAndFillsToExactlyOneAndAtOneShowsNoSlider) {
    DynamicObject* valve = Fixture(Type_Dynamic::Valve, [](DynamicObject& f) {
        f.valveTurnSpeed = 3;
        f.turnAxis = Type_Axis::AxisZ;
    });
    Hold(1);
    EXPECT_TRUE(SliderShown());
    EXPECT_EQ(valve->rotateValue, 0);
    Step(10);
    // Ten frames at slider speed 0.5 fill 10 / 60 * 0.5, about 0.083.
    EXPECT_NEAR(valve->rotateValue, 10 * frameDelta * 0.5f, 1e-5f);
    EXPECT_NEAR(valveSlider->value(), valve->rotateValue, 1e-6f);
    // The angle falls by 3 degrees in each driving frame, and Euler angles are read in the range 0
    // to 360, so -30 comes back as 330.
    EXPECT_NEAR(valve->transform().localEulerAngles().z, 360 - 10 * 3, 1e-2f) << "3 degrees backwards per frame";

    // 120 driving frames fill the valve; these 200 would take it to about 1.75 without a limit,
    // hence the exact comparison with 1.
    Step(200);
    EXPECT_EQ(valve->rotateValue, 1);
    const float turned = valve->transform().localEulerAngles().z;
    Release();
    EXPECT_FALSE(SliderShown());

    // A full valve can still be held, but it neither turns further nor brings the slider back.
    Hold(30);
    EXPECT_FALSE(SliderShown());
    EXPECT_NEAR(valve->transform().localEulerAngles().z, turned, 1e-3f);
    EXPECT_EQ(valve->rotateValue, 1);
}

TEST_F(DynamicObjectControllerTest, WalkingToMaxHoldDistanceReleasesTheDoorInThatFrame) {
    DynamicObject* door = Fixture(Type_Dynamic::Door);
    Hold(3);
    ASSERT_TRUE(door->isHolding);

    player->transform().SetPosition({0, 0, -0.9f});  // 2.9 m: still held
    Step();
    EXPECT_TRUE(dynamics->isHolding);
    EXPECT_TRUE(door->isHolding);

    // The limit itself already releases: 2 m to the fixture plus 1 m back is exactly
    // MaxHoldDistance. Use is still down, so distance alone ends the hold, and the flags below are
    // clear again in the same frame.
    player->transform().SetPosition({0, 0, -1});  // 3 m
    Step();
    EXPECT_FALSE(dynamics->isHolding);
    EXPECT_FALSE(door->isHolding);
    EXPECT_FALSE(dynamics->isOutOfDistance);
    EXPECT_FALSE(dynamics->firstPass);
    EXPECT_TRUE(sway->isEnabled);
}

// After a release, by "Use" or by distance, the look comes back once: a look switched off by
// someone else afterwards stays off.
struct ReleaseCase {
    const char* name;
    bool byDistance;
};

class DynamicObjectControllerLookTest : public DynamicObjectControllerTest,
                                        public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(DynamicObjectControllerLookTest, TheLookIsSwitchedBackOnExactlyOnceAfterEachRelease) {
    Fixture(Type_Dynamic::Door);
    // The second round shows that the first release left no state behind that would block a new
    // hold or a new switch back.
    for (int round = 0; round < 2; ++round) {
        player->transform().SetPosition({0, 0, 0});
        Hold(5);
        ASSERT_FALSE(look->enabled()) << round;
        if (GetParam().byDistance) {
            // 3.5 m from the fixture, past the limit of 3. The button goes up only after the hold
            // has ended, so that later release must not count as another one.
            player->transform().SetPosition({0, 0, -1.5f});
            Step(2);
            engine::Input().Release(UseButton);
        } else {
            Release();
        }
        Step();
        EXPECT_TRUE(look->enabled()) << round;
        // Stands in for some other code that turns the look off. Ten frames pass so that a
        // controller which switched it on repeatedly would be caught.
        look->SetEnabled(false);
        Step(10);
        EXPECT_FALSE(look->enabled()) << "switched on again: " << round;
        // The next round needs the look on at its start, or its check that the hold switches it
        // off would prove nothing.
        look->SetEnabled(true);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Releases, DynamicObjectControllerLookTest,
    ::testing::Values(ReleaseCase{"UseUp", false}, ReleaseCase{"OutOfDistance", true}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// A held fixture that goes away ends the hold as a release does: the look comes back once, the
// sway comes back, the slider goes.
struct GoneCase {
    const char* name;
    std::function<void(DynamicObject&)> remove;
};

class DynamicObjectControllerGoneTest : public DynamicObjectControllerTest,
                                        public ::testing::WithParamInterface<GoneCase> {};

TEST_P(DynamicObjectControllerGoneTest, AHeldFixtureThatGoesAwayEndsTheHoldLikeARelease) {
    DynamicObject* valve = Fixture(Type_Dynamic::Valve);
    Hold(5);
    ASSERT_TRUE(SliderShown());
    ASSERT_FALSE(look->enabled());

    // Two of the three ways destroy the component, so valve must not be used after this call; the
    // checks below read only the controller, the look, the sway and the slider.
    GetParam().remove(*valve);
    Step(2);
    EXPECT_FALSE(dynamics->isHolding);
    EXPECT_FALSE(dynamics->raycastObject.IsValid());
    EXPECT_TRUE(look->enabled());
    EXPECT_TRUE(sway->isEnabled);
    EXPECT_FALSE(SliderShown());
    look->SetEnabled(false);
    Step(5);
    EXPECT_FALSE(look->enabled()) << "switched on once";
}

// The ways differ in what remains: nothing, an inactive object that still has its component, or an
// active object whose collider can still be hit by the ray but has no fixture behind it.
INSTANTIATE_TEST_SUITE_P(
    Ways, DynamicObjectControllerGoneTest,
    ::testing::Values(GoneCase{"ObjectDestroyed", [](DynamicObject& f) { engine::Destroy(&f.gameObject()); }},
                      GoneCase{"ObjectDeactivated", [](DynamicObject& f) { f.gameObject().SetActive(false); }},
                      GoneCase{"ComponentDestroyed", [](DynamicObject& f) { engine::Destroy(&f); }}),
    [](const ::testing::TestParamInfo<GoneCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(DynamicObjectControllerTest, APressThatEndsAfterItsFirstFrameLeavesNoSliderAndTheNextStartsOver) {
    DynamicObject* charger = Fixture(Type_Dynamic::LongUse, [](DynamicObject& f) { f.totalTime = 2; });
    Hold(1);
    ASSERT_TRUE(SliderShown());
    Release();
    EXPECT_FALSE(SliderShown());

    // A value other than 0 is needed here: had the new press continued the old hold, the time
    // would remain near 1.5 and not return to 0.
    charger->currentTime = 1.5f;  // part-filled meanwhile
    Hold(1);
    EXPECT_EQ(charger->currentTime, 0) << "the new press ran its first pass";
    EXPECT_TRUE(SliderShown());
}

// What keeps the drive from starting: a zoomed weapon, a fixture on another layer.
TEST_F(DynamicObjectControllerTest, AZoomedWeaponOrAnotherLayerKeepsTheDriveFromStarting) {
    DynamicObject* door = Fixture(Type_Dynamic::Door);
    engine::Input().SetControl(MoveStick, engine::Vector2(-1, 0));
    manager->isWeaponZooming = true;
    Hold(10);
    EXPECT_FALSE(hinge->useMotor);
    EXPECT_TRUE(look->enabled());
    Release();

    manager->isWeaponZooming = false;
    // Zooming is off again before the layer changes, so each obstacle is tested alone.
    door->gameObject().SetLayer(0);
    Step();
    Hold(10);
    EXPECT_FALSE(hinge->useMotor);
    EXPECT_FALSE(dynamics->raycastObject.IsValid());
    Release();

    // The same press and stick now do drive the door, which proves that the two blocked attempts
    // failed because of the zoom and the layer and not because of the setup.
    door->gameObject().SetLayer(FixtureLayer);
    Step();
    Hold(10);
    EXPECT_TRUE(hinge->useMotor);
}

}  // namespace
