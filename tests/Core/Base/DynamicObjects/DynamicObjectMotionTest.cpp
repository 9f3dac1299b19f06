/*
 * Drives mouse and animation levers, valves and drawers frame by frame and checks their events,
 * sounds and movement. Each test authors a fixture, writes the state a player's hand would
 * produce, such as isHolding, rotateValue or mouseInput, then steps time and reads the results.
 * Events land in the shared probe and sounds are counted by clip name. Those counts add up over a
 * whole test, so a later expectation includes what earlier steps caused.
 */
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Time.h"
#include "tests/Core/Base/DynamicObjects/DynamicObjectFixture.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace testdyn;

// ---- Levers

TEST_F(DynamicObjectTest, AMouseLeverFiresItsEventEveryFrameAndSoundsUpOnce) {
    // The stop angle is 40, so the yaw of 45 used below counts as up and the yaw of 10 as down.
    DynamicObject* lever = Fixture("Lever", Type_Dynamic::Lever, Type_Interact::Mouse, [&](engine::GameObject& o, DynamicObject& d) {
        o.transform().SetPosition({20, 0, 0});
        // Gravity starts off so that finding it on after two steps proves the resting lever
        // switched it on.
        o.AddComponent<engine::Rigidbody>()->useGravity = false;
        d.stopAngle = 40;
        d.LeverUpSound = Clip("lever-up");
        Bind(d.InteractEvent, "Fire");
        Bind(d.DisabledEvent, "Back");
    });
    auto* body = lever->gameObject().GetComponent<engine::Rigidbody>();
    Step(2);
    EXPECT_EQ(probe->back, 2) << "resting down it fires the down event every frame";
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);

    // Turning the transform directly stands in for the player's drag; 45 is past the stop of 40.
    lever->transform().SetLocalEulerAngles({0, 45, 0});
    Step(3);
    // Three frames give three events but one sound: the event repeats while the lever is up, the
    // sound marks only the change.
    EXPECT_EQ(probe->fired, 3);
    EXPECT_EQ(Played("lever-up"), 1);
    EXPECT_TRUE(lever->isUp);
    EXPECT_TRUE(lever->Hold);
    EXPECT_TRUE(body->isKinematic) << "up and let go, it stays";
    EXPECT_FALSE(body->useGravity);
    // Holding changes only the kinematic flag here; gravity stays off for as long as the lever is
    // up.
    lever->isHolding = true;
    Step();
    EXPECT_FALSE(body->isKinematic) << "held up, the player may pull it back";
    EXPECT_FALSE(body->useGravity);
    lever->isHolding = false;

    lever->transform().SetLocalEulerAngles({0, 10, 0});
    Step();
    // Two from the resting frames at the start plus one now, so no down event came while the lever
    // was up.
    EXPECT_EQ(probe->back, 3);
    EXPECT_FALSE(lever->isUp);
    lever->transform().SetLocalEulerAngles({0, 45, 0});
    Step();
    EXPECT_EQ(Played("lever-up"), 2) << "down in between, so it sounds again";
}

// One lever setting with the event totals expected after two uses, the first of which always
// raises the lever.
struct AnimationLeverCase {
    const char* name;
    bool lockOnUp;
    int fired, back;
};

// Runs the same two uses on a locking and on a free lever.
class AnimationLeverTest : public DynamicObjectTest, public ::testing::WithParamInterface<AnimationLeverCase> {};

TEST_P(AnimationLeverTest, EventsFollowTheClipAndLockOnUpTakesOneUse) {
    const AnimationLeverCase& c = GetParam();
    DynamicObject* lever = Fixture("Lever", Type_Dynamic::Lever, Type_Interact::Animation, [&](engine::GameObject& o, DynamicObject& d) {
        d.m_Animation = Animated(o, "up", 0.5f);
        // The helper supplies only the "up" clip, so the way back is built here with the same half
        // second length. Once makes it end by itself rather than loop.
        auto down = std::make_shared<engine::AnimationClip>();
        down->length = 0.5f;
        down->wrapMode = engine::WrapMode::Once;
        d.m_Animation->AddClip(down, "down");
        d.useAnim = "up";
        d.backUseAnim = "down";
        d.lockOnUp = c.lockOnUp;
        d.LeverUpSound = Clip("lever-up");
        Bind(d.InteractEvent, "Fire");
        Bind(d.DisabledEvent, "Back");
    });
    Step();
    lever->UseObject();
    // At 0.3 s the 0.5 s clip is still playing; the next 0.4 s bring the total to 0.7 s, past its
    // end.
    StepSeconds(0.3);
    EXPECT_EQ(probe->fired, 0) << "the event waits for the clip";
    StepSeconds(0.4);
    EXPECT_EQ(probe->fired, 1);
    EXPECT_EQ(Played("lever-up"), 1);
    EXPECT_TRUE(lever->isUp);

    // The second use tells the modes apart. A locked lever ignores it and the totals stay at 1 and
    // 0, while a free lever plays "down" and fires the back event once, giving 1 and 1.
    lever->UseObject();
    StepSeconds(1);
    EXPECT_EQ(probe->fired, c.fired);
    EXPECT_EQ(probe->back, c.back);
    // The lever is open after the first use, so it stays open exactly when the lock refused the
    // second.
    EXPECT_EQ(lever->isOpened, c.lockOnUp) << "a locked lever stays up";
}

// Each row ends with its expected fired and back totals.
INSTANTIATE_TEST_SUITE_P(Modes, AnimationLeverTest,
                         ::testing::Values(AnimationLeverCase{"LockOnUpAnswersOneUse", true, 1, 0},
                                           AnimationLeverCase{"FreeLeverGoesBackDown", false, 1, 1}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Valves

TEST_F(DynamicObjectTest, AValveFiresOnceAtFullTurnAndAgainAfterARestoreAtOne) {
    // Shared by both valves, so their events add up in the one probe.
    auto author = [&](engine::GameObject&, DynamicObject& d) { Bind(d.InteractEvent, "Fire"); };
    DynamicObject* valve = Fixture("Valve", Type_Dynamic::Valve, Type_Interact::Mouse, author);
    Step();
    // Just short of the full turn at 1, which must not fire yet.
    valve->rotateValue = 0.9f;
    Step();
    EXPECT_EQ(probe->fired, 0);
    valve->rotateValue = 1;
    // The value stays at 1 for three frames, yet the event comes once because valveInvoked
    // remembers it.
    Step(3);
    EXPECT_EQ(probe->fired, 1);
    EXPECT_TRUE(valve->valveInvoked);

    const auto block = valve->OnSave();
    ASSERT_TRUE(block.has_value());
    // The whole block is the turn value. Nothing in it says the event has already fired, which is
    // why a valve loaded at 1 fires again.
    EXPECT_EQ(*block, nlohmann::ordered_json({{"rotate_value", 1.0}}));
    DynamicObject* restored = Fixture("ValveAfterLoad", Type_Dynamic::Valve, Type_Interact::Mouse, author);
    restored->OnLoad(*block);
    Step(2);
    // One from the first valve and one from the restored one, which also fires only once over its
    // two frames.
    EXPECT_EQ(probe->fired, 2) << "the fired flag is not saved";
}

TEST_F(DynamicObjectTest, AHeldValvePlaysItsTurningSoundsAtTheirInterval) {
    // Two clips at an interval of one second. The counts are summed below because the test does
    // not depend on which clip comes first.
    DynamicObject* valve = Fixture("Valve", Type_Dynamic::Valve, Type_Interact::Mouse, [&](engine::GameObject&, DynamicObject& d) {
        d.valveTurnSounds = {Clip("valve-turn"), Clip("valve-turn-2")};
        d.valveSoundAfter = 1;
    });
    Step(3);
    EXPECT_EQ(Played("valve-turn") + Played("valve-turn-2"), 0) << "not held";
    valve->isHolding = true;
    Step();
    // The first sound comes as soon as the valve is held, the next two about one and two seconds
    // later, so 2.5 seconds give three.
    StepSeconds(2.5);
    EXPECT_EQ(Played("valve-turn") + Played("valve-turn-2"), 3);
    // With two clips and no immediate repeat, three sounds must alternate, so the second clip is
    // heard once or twice.
    EXPECT_GE(Played("valve-turn-2"), 1) << "the pick never repeats the last clip";
    // The valve is still held, so the silence that follows comes from the full turn and not from
    // letting go.
    valve->rotateValue = 1;
    StepSeconds(2);
    EXPECT_EQ(Played("valve-turn") + Played("valve-turn-2"), 3) << "done turning";
}

// ---- Drawers

TEST_F(DynamicObjectTest, ADrawerEasesItsDragStopsAtItsBoundAndFadesItsSound) {
    DynamicObject* drawer = Fixture("Drawer", Type_Dynamic::Drawer, Type_Interact::Mouse, [&](engine::GameObject& o, DynamicObject& d) {
        // Kept quiet at the start so that isPlaying later can only mean the drag started it.
        o.AddComponent<engine::AudioSource>()->playOnAwake = false;
        // The drawer starts at local z 0 and may slide to -0.5.
        d.minMaxMove = {0, -0.5f};
        d.drawerDragSounds = true;
    });
    auto* source = drawer->gameObject().GetComponent<engine::AudioSource>();
    Step();
    drawer->mouseSmoothing = 10;
    // The smoothed input starts at 0, so the gap to -1 is 1 and the first frame covers about 0.017
    // of it.
    drawer->mouseInput = -1;
    Step();
    EXPECT_NEAR(drawer->mouseSmooth, -0.017f, 0.001f) << "a fixed share of the gap per frame";

    Step(20);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, drawer->Open);
    EXPECT_FALSE(drawer->dragSoundStopped);
    // The easing makes the number of frames awkward to predict, so the test waits for the position
    // instead.
    RunUntil([&] { return drawer->transform().localPosition().z <= -0.5f; }, 600, "the drawer reaching its bound");
    Step();
    EXPECT_FLOAT_EQ(drawer->transform().localPosition().z, -0.5f);
    EXPECT_TRUE(drawer->dragSoundStopped);
    // One more frame after the stop, so that the two volumes compared below both belong to the
    // fade.
    Step();
    const float before = source->volume;
    // The volume must be well above zero, or the next frame could reach the bottom and show less
    // than a full fade step.
    ASSERT_GT(before, 0.1f);
    Step();
    EXPECT_NEAR(source->volume, before - 4 * engine::Time::deltaTime(), 1e-4) << "fades by 4 per second";
    EXPECT_FLOAT_EQ(drawer->transform().localPosition().z, -0.5f) << "pushing on moves it no further";
    // At 4 per second a volume of 1 is gone in 0.25 s, so a second is ample; the source then stops
    // as well as falling silent.
    StepSeconds(1);
    EXPECT_EQ(source->volume, 0);
    EXPECT_FALSE(source->isPlaying());
}

// The log is counted before any step, so the message comes from switching the object on, and it
// comes once rather than per frame.
TEST_F(DynamicObjectTest, ADrawerWithDragSoundsButNoSourceLogsAndStillSlides) {
    DynamicObject* drawer = Fixture("Drawer", Type_Dynamic::Drawer, Type_Interact::Mouse, [&](engine::GameObject&, DynamicObject& d) {
        d.minMaxMove = {0, -0.5f};
        d.drawerDragSounds = true;
    });
    EXPECT_EQ(logs.Count("[Drawer] You have activated the Audio Drag Sounds feature, you must attach an AudioSource "
                         "component to the object."),
              1);
    drawer->mouseSmoothing = 10;
    drawer->mouseInput = -5;
    Step(30);
    // The distance is only a sign of movement: the missing source must not stop the slide.
    EXPECT_LT(drawer->transform().localPosition().z, -0.05f);
}

// Follows a key and then a battery through landing in the drawer, riding along and leaving. The
// drawer takes the body as its child, remembers the former parent and gives the body back when
// contact ends.
TEST_F(DynamicObjectTest, ABodyDroppedInADrawerRidesWithItAndLeavesItWhenTakenOut) {
    engine::GameObject* cabinet = Spawn("Cabinet");
    DynamicObject* drawer = Fixture("Drawer", Type_Dynamic::Drawer, Type_Interact::Mouse, [&](engine::GameObject& o, DynamicObject& d) {
        o.SetParent(cabinet);
        o.transform().SetLocalPosition({30, 0, 0});
        // A flat box, so that things dropped from above come to rest on top of it.
        o.GetComponent<engine::BoxCollider>()->size = {1, 0.1f, 1};
        d.minMaxMove = {0, -0.5f};
    });
    engine::GameObject* shelf = Spawn("Shelf");
    // The shelf is the key's first parent, which the drawer has to remember and restore.
    engine::GameObject* key = Spawn("CrewKey", shelf);
    key->transform().SetPosition({30, 0.2f, 0});
    key->AddComponent<engine::BoxCollider>()->size = {0.2f, 0.1f, 0.2f};
    key->AddComponent<engine::Rigidbody>();
    // A second lets the key fall onto the drawer and be picked up by the contact.
    StepSeconds(1);
    ASSERT_EQ(drawer->collisionObject.Get(), key);
    EXPECT_EQ(key->transform().parent(), &drawer->transform());
    EXPECT_EQ(drawer->oldCollisionObjectParent.Get(), shelf);

    drawer->mouseSmoothing = 10;
    drawer->mouseInput = -20;
    RunUntil([&] { return drawer->transform().localPosition().z <= -0.5f; }, 600, "the drawer opening");
    StepSeconds(0.5);
    // The key started at z 0, so reaching about -0.5 means it moved the drawer's full travel.
    EXPECT_NEAR(key->transform().position().z, -0.5f, 0.05f) << "it rode along";

    key->GetComponent<engine::Rigidbody>()->useGravity = false;
    // Without gravity, 3 units per second for half a second lift the key about 1.5 units, well
    // clear of the drawer.
    key->GetComponent<engine::Rigidbody>()->SetVelocity({0, 3, 0});
    StepSeconds(0.5);
    EXPECT_EQ(key->transform().parent(), &shelf->transform());
    EXPECT_EQ(drawer->collisionObject.Get(), nullptr);

    // A body that lay at the top level goes back there, so it stops riding once taken out.
    engine::GameObject* battery = Spawn("Battery");
    // Placed relative to the drawer, which now stands open at -0.5 and no longer where it began.
    battery->transform().SetPosition(drawer->transform().position() + engine::Vector3{0, 0.2f, 0});
    battery->AddComponent<engine::BoxCollider>()->size = {0.2f, 0.1f, 0.2f};
    battery->AddComponent<engine::Rigidbody>();
    StepSeconds(1);
    ASSERT_EQ(drawer->collisionObject.Get(), battery);
    battery->GetComponent<engine::Rigidbody>()->useGravity = false;
    battery->GetComponent<engine::Rigidbody>()->SetVelocity({0, 3, 0});
    StepSeconds(0.5);
    // Null is the right answer here: the battery had no parent, and that too must be given back.
    EXPECT_EQ(battery->transform().parent(), nullptr);
    EXPECT_EQ(drawer->collisionObject.Get(), nullptr);
    const float z = battery->transform().position().z;
    // A positive input slides the drawer back towards 0. A battery still parented to it would move
    // in z as well.
    drawer->mouseInput = 20;
    StepSeconds(1);
    EXPECT_NEAR(battery->transform().position().z, z, 1e-3) << "the drawer closes without it";
}

}  // namespace
