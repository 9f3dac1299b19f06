/*
 * Plays a grab through simulated gamepad presses in the game scene and checks what the drag
 * component leaves behind in itself, the prop, the game manager, the interaction and the player
 * functions. Configure builds a rig and a crate, and tests that need a held prop start with Grab,
 * which steps once and taps Examine. Before a press that should let go, time is stepped past the
 * anti-spam wait, or the press is ignored. What is held is read from static members of the
 * component, which lets another instance take the prop over after a scene change. Two
 * parameterised suites reuse the scene for hold distances and for throw against drop.
 */
#include "Core/Base/DragRigidbody/DragRigidbody.h"

#include "Core/Base/DragRigidbody/DragSound.h"
#include "Core/Base/DragRigidbody/DraggableObject.h"
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"
#include "tests/Host/CaseName.h"
#include "Root/Input/Scripts/InGameInterfaceController.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using Vorlun::Player::DragRigidbody;
using Vorlun::Systems::DraggableObject;

// The prop's own layer. A grab moves the prop to layer 0 and a release brings it back to 8, so
// checks of both directions compare with this value.
constexpr int PropLayer = 8;
constexpr const char* ExamineButton = "<Gamepad>/buttonNorth";
// While a prop is held, pressing this throws it, and letting the button go hands the zoom back to
// the player functions.
constexpr const char* ZoomButton = "<Gamepad>/leftTrigger";
// Held down with a prop in hand, this turns the right stick into rotation of the prop and the left
// stick into pushing and pulling.
constexpr const char* FireButton = "<Gamepad>/rightTrigger";

// The game scene with the drag component on the camera rig (at the origin, looking along +z) and
// a gravity-free crate straight ahead at `PropDistance()`. The crosshair interaction sees nothing,
// so Examine may always let go.
class DragRigidbodyTest : public GameManagerTest {
protected:
    // Configure reads this when it places the crate, so an override must have its value ready by
    // then; changing it in a test body would move nothing.
    virtual float PropDistance() const { return 2; }

    // The order follows the dependencies: physics is installed before the collider and the body
    // are added, and the crate has its layer and place before a test takes its first step.
    void Configure(Manager& /*m*/) override {
        engine::InstallPhysics();
        interact->interactLayers = 0;
        interact->RaycastRange = 5;  // the drag ray's length; the far case lies beyond 3 m
        drag = rig->AddComponent<DragRigidbody>();
        // A layer index, unlike `interactLayers` above, which is a bit mask: index 8 here would be
        // written `1u << 8` there.
        drag->InteractLayer = PropLayer;
        prop = Spawn("Crate");
        prop->SetLayer(PropLayer);
        prop->transform().SetPosition({0, 0, PropDistance()});
        prop->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        body = prop->AddComponent<engine::Rigidbody>();
        // Without gravity the crate stays on the view axis until it is grabbed. A release switches
        // gravity on, so a test that grabs twice has to switch it off again itself.
        body->useGravity = false;
        draggable = prop->AddComponent<DraggableObject>();
    }

    // The step before the tap gives the new components a frame in the scene before input arrives.
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after it
    // would still run and fail as well.
    void Grab() {
        Step();
        Tap(ExamineButton);
        ASSERT_TRUE(drag->isObjectHeld) << logs.Dump();
    }
    // Along the view from the ray's origin, which lies on the camera's near plane.
    float PropZ() const {
        // Subtracting the ray's origin makes the result comparable with the hold distances; the
        // bare world z would be too large by the distance of the near plane.
        return prop->transform().position().z - mainCamera->ViewportPointToRay({0.5f, 0.5f, 0}).origin.z;
    }

    // Filled by Configure and only borrowed: the fixture deletes none of these objects.
    DragRigidbody* drag = nullptr;
    engine::GameObject* prop = nullptr;
    engine::Rigidbody* body = nullptr;
    DraggableObject* draggable = nullptr;
};

// The held state is mirrored in several objects, so the test checks the mirrors after the grab and
// again after the release. One left behind would keep the player or the interaction believing that
// a prop is still in hand.
TEST_F(DragRigidbodyTest, GrabTakesThePropOffItsLayerAndTellsTheOthers) {
    Grab();
    EXPECT_EQ(DragRigidbody::objectHeld.Get(), prop);
    EXPECT_EQ(prop->layer(), 0);
    // The old layer is remembered here because the prop itself now says 0; the release needs it to
    // restore layer 8.
    EXPECT_EQ(DragRigidbody::objectLayer, PropLayer);
    EXPECT_TRUE(draggable->isGrabbed);
    EXPECT_TRUE(manager->isGrabbed);
    EXPECT_TRUE(manager->isHeld);
    EXPECT_TRUE(interact->isHeld);
    EXPECT_EQ(interact->currentDragRigidbody.Get(), prop);
    EXPECT_FALSE(functions->zoomEnabled);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->freezeRotation());

    StepSeconds(0.6);  // past the anti-spam wait
    Tap(ExamineButton);
    EXPECT_FALSE(drag->isObjectHeld);
    EXPECT_FALSE(DragRigidbody::objectHeld.IsValid());
    EXPECT_EQ(prop->layer(), PropLayer);
    EXPECT_FALSE(draggable->isGrabbed);
    EXPECT_FALSE(manager->isGrabbed);
    EXPECT_FALSE(manager->isHeld);
    EXPECT_FALSE(interact->isHeld);
    // Gravity was off before the grab, yet it is on now: a release sets the body free to fall
    // rather than restoring its earlier setting.
    EXPECT_TRUE(body->useGravity);
    EXPECT_FALSE(body->freezeRotation());
}

TEST_F(DragRigidbodyTest, TheMobileHudOffersDropOnlyWhileAPropIsHeld) {
    auto* mobile = Spawn("MobileHud")->AddComponent<Root::Input::InGameInterfaceController>();
    manager->inGameInterface = mobile;
    Grab();
    Step();
    // Exactly one entry, although another frame has passed since the grab: the reason is not added
    // again for each frame of holding.
    EXPECT_EQ(std::count(mobile->UseReasons().begin(), mobile->UseReasons().end(), "drop-drag"), 1);
    StepSeconds(0.6);
    Tap(ExamineButton);
    ASSERT_FALSE(drag->isObjectHeld);
    EXPECT_EQ(std::count(mobile->UseReasons().begin(), mobile->UseReasons().end(), "drop-drag"), 0);
}

TEST_F(DragRigidbodyTest, ASecondPressWithinTheAntiSpamWaitIsIgnored) {
    Grab();
    // Still inside the wait, so the tap changes nothing. The 0.3 s that follow make about 0.55 s
    // since the grab, which is enough; the wait must therefore stay between these two times for
    // the test to hold.
    StepSeconds(0.25);
    Tap(ExamineButton);
    EXPECT_TRUE(drag->isObjectHeld);
    StepSeconds(0.3);
    Tap(ExamineButton);
    EXPECT_FALSE(drag->isObjectHeld);
}

TEST_F(DragRigidbodyTest, NothingIsGrabbedInAFrameInWhichExamineActed) {
    Step();
    // The press of the next Tap is handled one frame later, hence the + 1. With the current frame
    // number the guard would no longer match and the prop would be grabbed.
    examine->actedFrame = engine::Time::frameCount() + 1;  // the frame of the press
    Tap(ExamineButton);
    EXPECT_FALSE(drag->isObjectHeld);
    // This press falls in a later frame than `actedFrame`, so it grabs. It comes right after the
    // refused one, which shows that a refusal starts no anti-spam wait.
    Tap(ExamineButton);
    EXPECT_TRUE(drag->isObjectHeld);
}

// While the crosshair shows a target, "Examine" is that target's: the held prop stays in hand.
TEST_F(DragRigidbodyTest, AHeldPropIsLetGoOnlyWhileTheCrosshairHasNoTarget) {
    Grab();
    // Must follow the grab: the layer is 0 by now, giving the mask 1. Read earlier it would be 8,
    // giving 256, and the crosshair would miss the held prop.
    interact->interactLayers = 1u << prop->layer();  // the held prop, now on the default layer, is a target
    StepSeconds(0.6);
    ASSERT_TRUE(interact->RaycastObject.IsValid()) << "the crosshair sees the prop";
    Tap(ExamineButton);
    EXPECT_TRUE(drag->isObjectHeld);

    // An empty mask takes the target away, but `RaycastObject` is cleared only as frames run, so
    // the steps have to come before the next tap.
    interact->interactLayers = 0;
    StepSeconds(0.6);
    ASSERT_FALSE(interact->RaycastObject.IsValid());
    Tap(ExamineButton);
    EXPECT_FALSE(drag->isObjectHeld);
}

TEST_F(DragRigidbodyTest, EachGrabSoundsOnceAndFiresThePropsEvents) {
    auto* sound = prop->AddComponent<Vorlun::Systems::DragSound>();
    // An empty clip is enough, since the test counts play calls and listens to nothing.
    sound->dragSound = std::make_shared<engine::AudioClip>();
    int grabs = 0;
    int releases = 0;
    draggable->dragEvent.AddListener([&grabs] { ++grabs; });
    draggable->releaseEvent.AddListener([&releases] { ++releases; });
    // Clears calls recorded during setup, so that the count below covers just the two grabs.
    engine::AudioSystem::ClearCalls();
    for (int i = 0; i < 2; ++i) {
        Grab();
        StepSeconds(0.6);
        Tap(ExamineButton);
        ASSERT_FALSE(drag->isObjectHeld);
        body->useGravity = false;  // back in place for the next grab
        body->SetVelocity({});
        prop->transform().SetPosition({0, 0, 2});
        // Keeps the next grab clear of the release just made, so that the anti-spam wait cannot
        // swallow its press.
        StepSeconds(0.6);
    }
    EXPECT_EQ(engine::AudioSystem::CallsNamed("PlayClipAtPoint").size(), 2u) << "the call and the message make one sound";
    EXPECT_EQ(grabs, 2);
    EXPECT_EQ(releases, 2);
}

TEST_F(DragRigidbodyTest, APropWithoutRigidBodyIsRefusedWithTheError) {
    // Takes the crate out of the ray's way, leaving the panel as the one thing to hit. The panel
    // has the layer, the collider and the DraggableObject of a proper prop and lacks only the
    // body, so the refusal can have no other cause.
    prop->SetActive(false);
    engine::GameObject* panel = Spawn("Panel");
    panel->SetLayer(PropLayer);
    panel->transform().SetPosition({0, 0, 2});
    panel->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    panel->AddComponent<DraggableObject>();
    Step();
    Tap(ExamineButton);
    EXPECT_FALSE(drag->isObjectHeld);
    // The request must not stay pending after the refusal, or the grab could be tried again in
    // later frames; the single log entry below checks the same from outside.
    EXPECT_FALSE(drag->GrabObject);
    EXPECT_EQ(logs.Count("[DragRigidbody] Panel does not contains a Rigidbody component!"), 1) << logs.Dump();
}

TEST_F(DragRigidbodyTest, APropDraggedFarAwayIsDroppedOnlyAfterTheFirstSecond) {
    Grab();
    int frames = 0;
    for (; frames < 55; ++frames) {
        // Put back before every step, because the drag pulls the held prop towards its hold point
        // and would bring it into reach again.
        prop->transform().SetPosition({0, 0, 20});
        Step();
    }
    EXPECT_TRUE(drag->isObjectHeld) << "never dropped during the first second";
    // Carries on from frame 55 and stops at the drop, so `frames` tells when it happened. The cap
    // of 90 ends the loop if the drop never comes; the bounds of 59 to 63 leave a few frames of
    // slack around one second.
    for (; frames < 90 && drag->isObjectHeld; ++frames) {
        prop->transform().SetPosition({0, 0, 20});
        Step();
    }
    EXPECT_FALSE(drag->isObjectHeld);
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 63);
}

// Two locks end at different times: movement returns as soon as Fire is let go, while the
// interaction stays in use for as long as the prop is held.
TEST_F(DragRigidbodyTest, TurningWithFireLocksThePlayerAndReleasingItGivesMovementBack) {
    Grab();
    StepSeconds(0.5);
    EXPECT_TRUE(controller->isControllable);
    engine::Input().Press(FireButton);
    engine::Input().SetControl("<Gamepad>/rightStick", {1, 0});
    // Taken after the input is set but before a frame has run, so the angle measured below is
    // wholly the work of the next 0.3 s.
    const engine::Quaternion before = prop->transform().rotation();
    StepSeconds(0.3);
    EXPECT_FALSE(controller->isControllable);
    EXPECT_TRUE(interact->inUse);
    EXPECT_GT(engine::Quaternion::Angle(before, prop->transform().rotation()), 1.0f);
    engine::Input().SetControl("<Gamepad>/rightStick", {0, 0});
    engine::Input().Release(FireButton);
    Step(2);
    EXPECT_TRUE(controller->isControllable);
    EXPECT_TRUE(interact->inUse) << "interaction waits for the release";
}

// Hold distances: where the grab puts the prop, and where pushing or pulling leaves it.
struct DistanceCase {
    std::string name;
    float grabbedAt;
    // 1 pushes the prop away, -1 pulls it in, and 0 leaves Fire unpressed, so that the case shows
    // where the grab alone puts the prop.
    float stick;  // forward stick while "Fire" is held, after the grab
    float heldAt;
};

class DragDistanceTest : public DragRigidbodyTest, public ::testing::WithParamInterface<DistanceCase> {
protected:
    float PropDistance() const override { return GetParam().grabbedAt; }
};

TEST_P(DragDistanceTest, HoldsThePropWithinTheZoomRange) {
    const DistanceCase& c = GetParam();
    Grab();
    if (c.stick != 0) {
        engine::Input().Press(FireButton);
        engine::Input().SetControl("<Gamepad>/leftStick", {0, c.stick});
    }
    // Long enough for the prop to reach its resting place or its limit; the stick cases thus
    // measure where the motion stops, not how fast it goes.
    StepSeconds(2);
    engine::Input().SetControl("<Gamepad>/leftStick", {0, 0});
    engine::Input().Release(FireButton);
    EXPECT_TRUE(drag->isObjectHeld);
    EXPECT_NEAR(PropZ(), c.heldAt, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DragDistanceTest,
                         ::testing::Values(DistanceCase{"far_grab_comes_to_max_minus_one", 3.7f, 0, 2.0f},
                                           DistanceCase{"near_grab_goes_to_min_plus_one", 1.2f, 0, 2.5f},
                                           DistanceCase{"pushed_away_stops_at_2_5", 2.0f, 1, 2.5f},
                                           DistanceCase{"pulled_in_stops_at_1_5", 2.0f, -1, 1.5f}),
                         [](const ::testing::TestParamInfo<DistanceCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// A throw adds the impulse along the view; a drop adds nothing.
struct ReleaseCase {
    std::string name;
    bool isThrow;
    // Speed along z expected after the release, in m/s; the settled prop itself brings none.
    float extraSpeed;
};

class DragReleaseTest : public DragRigidbodyTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(DragReleaseTest, AddsTheThrowAlongTheView) {
    const ReleaseCase& c = GetParam();
    Grab();
    StepSeconds(2);  // settled at the hold point
    if (c.isThrow) {
        Tap(ZoomButton);
    } else {
        // Called directly, so the drop depends on neither the Examine button nor the crosshair.
        drag->DropObject();
    }
    StepSeconds(0.1);  // a few physics steps; nothing but gravity acts on the free prop
    EXPECT_FALSE(drag->isObjectHeld);
    EXPECT_TRUE(body->useGravity);
    // Only z and x are compared, because gravity is already changing y by the time the steps have
    // run.
    EXPECT_NEAR(body->velocity().z, c.extraSpeed, 0.05f);
    EXPECT_NEAR(body->velocity().x, 0, 0.01f);
}

// An impulse changes the speed by impulse over mass, so at mass 1 the 2.0 m/s stand for an impulse
// of 2; a heavier crate would leave more slowly.
INSTANTIATE_TEST_SUITE_P(Cases, DragReleaseTest,
                         ::testing::Values(ReleaseCase{"throw_at_mass_1", true, 2.0f},
                                           ReleaseCase{"drop", false, 0.0f}),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(DragRigidbodyTest, AReleaseOfZoomGivesThePlayerFunctionsTheirZoomBack) {
    Grab();
    EXPECT_FALSE(functions->zoomEnabled);
    StepSeconds(0.6);
    Tap(ZoomButton);  // throws, and its release gives the zoom back
    EXPECT_FALSE(drag->isObjectHeld);
    EXPECT_TRUE(functions->zoomEnabled);
}

TEST_F(DragRigidbodyTest, APropHeldOverASceneChangeLandsAtTheNextSpawnPoint) {
    Grab();
    // The grab moves the prop into the persistent scene, which is what carries it through the
    // change to the next one.
    EXPECT_EQ(prop->scene(), &engine::Runtime::Get().persistentScene());

    // The arriving scene's drag component sets the carried prop down when the scene has started.
    engine::Scene& next = NewScene("Next");
    engine::GameObject* spawn = Spawn("Spawn");
    spawn->transform().SetPosition({5, 1, 5});
    auto* arriving = Spawn("Rig")->AddComponent<DragRigidbody>();
    // Has to be set before the step below, since that is when the arriving component starts and
    // looks for the place to set the prop down.
    arriving->SpawnPosition = spawn;
    Step();

    EXPECT_EQ(prop->scene(), &next);
    EXPECT_LT(engine::Distance(prop->transform().position(), {5, 1, 5}), 0.2f) << "set down, then free to fall";
    EXPECT_EQ(prop->layer(), PropLayer);
    EXPECT_TRUE(body->useGravity);
    // The new component takes the prop over through the static `objectHeld` and puts it down
    // without ever counting as its holder.
    EXPECT_FALSE(arriving->isObjectHeld);
    EXPECT_FALSE(DragRigidbody::objectHeld.IsValid());
}

}  // namespace
