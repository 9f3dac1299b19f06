/*
 * Checks that doors in the bundled OfficeScene work in play: one dragged open through its hinge
 * motor, and three animated ones that are used, two of them locked at first. Tests load the scene,
 * fetch a door by its object name, act on it, step time forward and then look at its state and the
 * recorded audio calls. Renaming a door in the scene data therefore breaks its test.
 */
#include "Core/Base/DynamicObjects/DynamicObject.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/SmoothDamp.h"
#include "Engine/Physics/HingeJoint.h"
#include "Engine/Physics/Physics.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Vorlun::Systems::DynamicObject;
using Vorlun::Systems::Type_Dynamic;
using Vorlun::Systems::Type_Interact;
using Vorlun::Systems::Type_Use;

class BundledFixtureTest : public testhost::EngineTest {
protected:
    // A failing scene list is recorded as a test failure, but the load is still tried; false means
    // the scene itself did not load. Three frames let the objects start, and clearing the audio
    // calls afterwards makes Played count only what the test causes.
    bool Load(const std::string& scene) {
        std::string error;
        EXPECT_TRUE(testhost::UseBundledSceneList(error)) << error;
        if (!engine::Runtime::Get().LoadSceneNow(scene)) return false;
        Step(3);
        engine::AudioSystem::ClearCalls();
        return true;
    }
    static DynamicObject* Fixture(const std::string& name) {
        engine::GameObject* o = engine::Runtime::Get().Find(name);
        return o ? o->GetComponent<DynamicObject>() : nullptr;
    }
    // Counts every recorded call for the clip except Stop and Pause.
    static int Played(const std::string& clip) {
        int count = 0;
        for (const auto& call : engine::AudioSystem::calls())
            if (call.clip == clip && call.call != "Stop" && call.call != "Pause") ++count;
        return count;
    }
};

// Full left on the stick for a second, eased and geared as the camera's driver does with a gain of 1.
TEST_F(BundledFixtureTest, TheBreakRoomDoorOpensUnderASecondOfFullLeftDrag) {
    ASSERT_TRUE(Load("OfficeScene"));
    DynamicObject* door = Fixture("BreakRoomDoor");
    ASSERT_NE(door, nullptr);
    engine::HingeJoint* hinge = door->gameObject().GetComponent<engine::HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    ASSERT_EQ(door->Joint.Get(), hinge);
    const float gain = 1;
    float eased = 0;
    door->isHolding = true;
    hinge->useMotor = true;
    // Adds up frame times to about one second. Until the clock reports a positive delta, 1/60 s is
    // used, which also keeps the loop from standing still.
    for (double held = 0; held < 1; held += engine::Time::deltaTime() > 0 ? engine::Time::deltaTime() : 1.0 / 60) {
        const float dt = engine::Time::deltaTime() > 0 ? engine::Time::deltaTime() : 1.0f / 60;
        float velocity = 0;
        // Velocity starts from zero in each pass, so only the eased value carries over. It closes
        // in on -1, which takes the motor's target towards -10.
        eased = engine::SmoothDamp(eased, -1, velocity, dt * 10, engine::Mathf::Infinity, dt);
        hinge->motorTargetVelocity = eased * gain * 10;
        hinge->motorForce = gain * 10;
        Step();
    }
    EXPECT_TRUE(door->isOpened) << "angle " << door->Angle << " from " << door->defaultAngle;
    EXPECT_EQ(Played("door-open"), 1);
    door->isHolding = false;
    StepSeconds(2);
    EXPECT_FLOAT_EQ(hinge->motorTargetVelocity, 0) << "let go, it brakes";
}

struct DoorwayCase {
    const char* door;
    engine::Vector3 origin;  // a ray through the doorway
    engine::Vector3 direction;
    bool locked;
};

class BundledDoorwayTest : public BundledFixtureTest, public ::testing::WithParamInterface<DoorwayCase> {};

// An Animation door's leaf closes its doorway and swings out of it when used (locked ones stay).
TEST_P(BundledDoorwayTest, TheLeafClosesTheDoorwayUntilUsed) {
    const DoorwayCase& c = GetParam();
    ASSERT_TRUE(Load("OfficeScene"));
    DynamicObject* door = Fixture(c.door);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->interactType, Type_Interact::Animation);
    // True only if the first solid thing within 1.5 m is the door's own object. Triggers are
    // ignored, and a hit on something else counts as not blocked.
    auto blocked = [&] {
        auto hit = engine::Physics::Raycast(c.origin, c.direction, 1.5f, engine::Physics::DefaultRaycastLayers,
                                            engine::QueryTriggerInteraction::Ignore);
        return hit && hit->gameObject == &door->gameObject();
    };
    EXPECT_TRUE(blocked());
    door->gameObject().SendMessage("UseObject");
    StepSeconds(1.5);
    EXPECT_EQ(door->isLocked, c.locked);
    EXPECT_EQ(blocked(), c.locked);
    // Exactly one sound, either the locked or the opening one, shows that a single use was handled
    // once.
    EXPECT_EQ(Played(c.locked ? "door-locked" : "door-open"), 1);
    // The rest is for locked doors: after unlocking, the same use has to clear the doorway.
    if (!c.locked) return;
    door->UnlockDoor();
    Step();
    door->UseObject();
    StepSeconds(1.5);
    EXPECT_FALSE(blocked()) << "unlocked by its event, it opens";
}

// Each ray starts just in front of its leaf and points through the doorway, so moving a door in
// the scene means moving its ray here.
INSTANTIATE_TEST_SUITE_P(
    Doors, BundledDoorwayTest,
    ::testing::Values(DoorwayCase{"LobbyDoor", {0, 1.5f, 9.2f}, {0, 0, 1}, false},
                      DoorwayCase{"SecurityDoor", {9, 1.5f, 13.2f}, {0, 0, 1}, true},
                      DoorwayCase{"LockerDoor", {12.7f, 1, 19}, {1, 0, 0}, true}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.door); });

}  // namespace
