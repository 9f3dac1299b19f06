/*
 * Checks what DynamicObject and DynamicObjectPlank write to a save block and how they take it
 * back. The round trips pose one fixture, compare its block with an expected one and load it into
 * a second fixture. Further tests load a block around the component's own start-up, which has a
 * delayed starting rotation that a restore must override. The last one feeds in damaged blocks and
 * expects the readable keys to be restored and the rest logged.
 */
#include "Core/Base/DynamicObjects/DynamicObjectPlank.h"

#include "tests/Core/Base/DynamicObjects/DynamicObjectFixture.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace testdyn;
using Json = nlohmann::ordered_json;

// ---- Round trips

struct RoundTripCase {
    // Becomes part of the generated test name.
    const char* name;
    Type_Dynamic kind;
    Json block;                                   // what the fixture saves after `pose`
    std::function<void(DynamicObject&)> pose;     // state put on the saved fixture
    std::function<void(DynamicObject&, const testtrig::EventProbe&)> check;  // what the restored one shows
};

// Runs one save and load for each kind in kRoundTrips.
class BlockRoundTripTest : public DynamicObjectTest, public ::testing::WithParamInterface<RoundTripCase> {};

// The same keys in the same order with the same types; numbers within float rounding.
void ExpectSameBlock(const Json& actual, const Json& expected) {
    // Integers and floats are different JSON types, so a 1 saved as 1.0 fails here. A failed
    // assertion leaves only this call; the callers carry on with their remaining keys.
    ASSERT_EQ(actual.type(), expected.type()) << actual.dump();
    if (expected.is_object()) {
        ASSERT_EQ(actual.size(), expected.size()) << actual.dump();
        auto a = actual.begin();
        // Both objects are walked side by side, which works because ordered_json keeps insertion
        // order and the sizes were found equal above.
        for (auto e = expected.begin(); e != expected.end(); ++e, ++a) {
            EXPECT_EQ(a.key(), e.key());
            ExpectSameBlock(a.value(), e.value());
        }
    } else if (expected.is_number()) {
        // Angles pass through a rotation and back, so an exact comparison would be too strict.
        EXPECT_NEAR(actual.get<double>(), expected.get<double>(), 1e-3);
    } else {
        EXPECT_EQ(actual, expected);
    }
}

TEST_P(BlockRoundTripTest, TheSavedBlockRestoresIntoAFreshFixture) {
    const RoundTripCase& c = GetParam();
    // No events are bound on this fixture, so whatever the probe counts later comes from the
    // restored one.
    DynamicObject* saved = Fixture("Saved", c.kind, Type_Interact::Animation);
    // Lets the start-up finish first, so that it cannot overwrite the pose. The step after the
    // pose shows that an ordinary frame leaves that state in place.
    Step();
    c.pose(*saved);
    Step();
    const std::optional<Json> block = saved->OnSave();
    ASSERT_TRUE(block.has_value());
    ExpectSameBlock(*block, c.block);

    DynamicObject* restored = Fixture("Restored", c.kind, Type_Interact::Animation, [&](engine::GameObject&, DynamicObject& d) {
        Bind(d.InteractEvent, "Fire");
        Bind(d.DisabledEvent, "Back");
    });
    // A height of 2 differs from the saved fixture's, which lets the drawer case see that its
    // height is not restored.
    restored->transform().SetPosition({0, 2, 0});
    restored->OnLoad(*block);
    // Checked with no step in between, so the results come from OnLoad alone and not from a later
    // frame.
    c.check(*restored, *probe);
    EXPECT_EQ(logs.Count("[DynamicObject]"), 0);
}

// The expected blocks fix key order and number types as well as values, so a change to the saved
// format shows up here.
const RoundTripCase kRoundTrips[] = {
    {"Door", Type_Dynamic::Door,
     {{"use_type", 1}, {"door_angle", 120.0f}, {"is_opened", true}, {"is_locked", true}},
     [](DynamicObject& d) {
         d.isOpened = true;
         d.isLocked = true;
         d.useType = Type_Use::Locked;
         // The yaw is what the block stores as door_angle.
         d.transform().SetEulerAngles({0, 120, 0});
     },
     [](DynamicObject& d, const testtrig::EventProbe&) {
         EXPECT_EQ(d.useType, Type_Use::Locked);
         EXPECT_NEAR(d.transform().eulerAngles().y, 120, 1e-3);
         EXPECT_FLOAT_EQ(d.Angle, 120);
         EXPECT_TRUE(d.isOpened);
         EXPECT_TRUE(d.isLocked);
         // Still set because no frame has run since the load.
         EXPECT_TRUE(d.load);
     }},
    {"Drawer", Type_Dynamic::Drawer,
     {{"use_type", 0}, {"position", {{"x", 1.5f}, {"y", -0.25f}}}, {"is_opened", true}, {"is_locked", false}},
     [](DynamicObject& d) {
         d.isOpened = true;
         // The drawer's block has two coordinates, and its "y" holds the world z, here -0.25.
         d.transform().SetPosition({1.5f, 0, -0.25f});
     },
     [](DynamicObject& d, const testtrig::EventProbe&) {
         const engine::Vector3 p = d.transform().position();
         EXPECT_FLOAT_EQ(p.x, 1.5f);
         // This is the 2 the test set before loading, since the block carries no height.
         EXPECT_FLOAT_EQ(p.y, 2) << "the height is its own";
         EXPECT_FLOAT_EQ(p.z, -0.25f);
         EXPECT_TRUE(d.isOpened);
         EXPECT_FALSE(d.isLocked);
     }},
    {"LeverUp", Type_Dynamic::Lever,
     {{"use_type", 0}, {"lever_angle", 50.0f}, {"is_up", true}, {"is_holding", false}, {"hold", true},
      {"invokeUp", true}, {"isInvoked", true}},
     [](DynamicObject& d) {
         d.transform().SetLocalEulerAngles({0, 50, 0});
         // These flags make a lever that is up and has already fired, so the step after the pose
         // leaves them as they are.
         d.isUp = d.Hold = d.invokeUp = d.isInvoked = true;
         d.isOpened = true;
     },
     [](DynamicObject& d, const testtrig::EventProbe& probe) {
         EXPECT_NEAR(d.transform().localEulerAngles().y, 50, 1e-3);
         EXPECT_TRUE(d.isUp);
         EXPECT_TRUE(d.Hold);
         EXPECT_TRUE(d.loadSound) << "restored up, it stays silent";
         // Loading fires although the saved isInvoked was true, so listeners are told again that
         // the lever is up.
         EXPECT_EQ(probe.fired, 1) << "the restore itself fires the up event";
         EXPECT_EQ(probe.back, 0);
     }},
    {"Valve", Type_Dynamic::Valve, {{"rotate_value", 0.25f}}, [](DynamicObject& d) { d.rotateValue = 0.25f; },
     [](DynamicObject& d, const testtrig::EventProbe&) { EXPECT_FLOAT_EQ(d.rotateValue, 0.25f); }},
    {"MovableInteract", Type_Dynamic::MovableInteract, {{"is_invoked", true}}, [](DynamicObject& d) { d.isInvoked = true; },
     [](DynamicObject& d, const testtrig::EventProbe&) { EXPECT_TRUE(d.isInvoked); }},
    {"LongUseSavesNothing", Type_Dynamic::LongUse, Json::object(), [](DynamicObject& d) { d.currentTime = 2; },
     [](DynamicObject& d, const testtrig::EventProbe&) { EXPECT_FLOAT_EQ(d.currentTime, 0) << "it starts over"; }},
};

// The index and the name together form each test's name.
INSTANTIATE_TEST_SUITE_P(Kinds, BlockRoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// The pulled plank differs from a new one in pose, gravity, freezing and enabled state, so none of
// these can pass by default.
TEST_F(DynamicObjectTest, APlankBlockRestoresItsPoseBodyFlagsAndEnabledState) {
    auto make = [&](const std::string& name) {
        engine::GameObject* o = Spawn(name);
        o->AddComponent<engine::BoxCollider>();
        // Gravity starts off on both planks. The saved true therefore comes from UseObject, and
        // the fresh plank's true from the block.
        o->AddComponent<engine::Rigidbody>()->useGravity = false;
        return o->AddComponent<Vorlun::Systems::DynamicObjectPlank>();
    };
    Vorlun::Systems::DynamicObjectPlank* pulled = make("Pulled");
    Step();
    // Pulling the plank turns its gravity on and disables the component, as the saved block shows.
    pulled->UseObject();
    pulled->transform().SetPosition({1, 0.5f, 2});
    pulled->transform().SetEulerAngles({0, 0, 30});
    pulled->gameObject().GetComponent<engine::Rigidbody>()->SetFreezeRotation(true);
    // A missing block would fail at this dereference, as a plank is expected to save one.
    const Json block = *pulled->OnSave();
    EXPECT_EQ(block["isEnabled"], false);
    EXPECT_EQ(block["rigidbody_kinematic"], false);
    EXPECT_EQ(block["rigidbody_gravity"], true);
    EXPECT_EQ(block["rigidbody_freeze"], true);

    Vorlun::Systems::DynamicObjectPlank* fresh = make("Fresh");
    fresh->OnLoad(block);
    auto* body = fresh->gameObject().GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(fresh->enabled());
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
    EXPECT_TRUE(body->freezeRotation());
    EXPECT_NEAR(fresh->transform().position().z, 2, 1e-4);
    EXPECT_NEAR(fresh->transform().eulerAngles().z, 30, 1e-3);
}

// ---- Restores win over the start-up

struct RestoreWinsCase {
    // Also used in the generated test name.
    const char* name;
    Type_Dynamic kind;
    // Each block describes a fixture at rest, so an isOpened of true afterwards would come from
    // the start-up.
    Json block;
};

// Loads each kind while its starting rotation is still pending.
class RestoreWinsTest : public DynamicObjectTest, public ::testing::WithParamInterface<RestoreWinsCase> {};

TEST_P(RestoreWinsTest, TheDelayedStartingRotationDoesNotUndoARestore) {
    const RestoreWinsCase& c = GetParam();
    DynamicObject* fixture = Fixture("Fixture", c.kind, Type_Interact::Animation, [&](engine::GameObject& o, DynamicObject& d) {
        // The authored yaw of 10 matches the angle in the door and lever blocks, and the starting
        // rotation is 70. Any reading near 70 means the delayed step won.
        o.transform().SetLocalEulerAngles({0, 10, 0});
        d.useSR = true;
        d.startingRotation = {0, 70, 0};
    });
    // Loaded before the first step, while the delay of a tenth of a second is still running.
    fixture->OnLoad(c.block);
    StepSeconds(0.3);
    EXPECT_NEAR(fixture->transform().localEulerAngles().y, 10, 1e-3);
    // The starting rotation also marks a fixture open, as the test after this one shows, so this
    // flag must stay false too.
    EXPECT_FALSE(fixture->isOpened);
    // The load mark is used up by then and does not linger.
    EXPECT_FALSE(fixture->load);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RestoreWinsTest,
    ::testing::Values(RestoreWinsCase{"Door", Type_Dynamic::Door,
                                      {{"use_type", 0}, {"door_angle", 10.0f}, {"is_opened", false}, {"is_locked", false}}},
                      RestoreWinsCase{"Drawer", Type_Dynamic::Drawer,
                                      {{"use_type", 0}, {"position", {{"x", 0}, {"y", 0}}}, {"is_opened", false}, {"is_locked", false}}},
                      RestoreWinsCase{"Lever", Type_Dynamic::Lever,
                                      {{"use_type", 0}, {"lever_angle", 10.0f}, {"is_up", false}, {"is_holding", false},
                                       {"hold", false}, {"invokeUp", false}, {"isInvoked", false}}},
                      RestoreWinsCase{"Valve", Type_Dynamic::Valve, {{"rotate_value", 0.5f}}}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// The counterpart of the restore cases: it proves that the delayed rotation does happen when
// nothing is loaded.
TEST_F(DynamicObjectTest, WithoutARestoreTheStartingRotationComesAfterATenthOfASecond) {
    DynamicObject* lever = Fixture("Lever", Type_Dynamic::Lever, Type_Interact::Animation, [&](engine::GameObject&, DynamicObject& d) {
        d.useSR = true;
        d.startingRotation = {0, 70, 0};
    });
    // A single frame is shorter than the delay, so the lever is still closed; the next 0.2 s take
    // it past.
    Step();
    EXPECT_FALSE(lever->isOpened);
    StepSeconds(0.2);
    EXPECT_TRUE(lever->isOpened);
    EXPECT_NEAR(lever->transform().localEulerAngles().y, 70, 1e-3);
}

TEST_F(DynamicObjectTest, ADoorRestoredBeforeItsSetUpKeepsItsRestingYawAndRestoredLock) {
    engine::GameObject* o = Spawn("Door");
    // Built by hand and kept inactive, because OnLoad has to run before the component's set-up.
    o->SetActive(false);
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    auto* joint = o->AddComponent<engine::HingeJoint>();
    joint->axis = {0, 1, 0};
    auto* door = o->AddComponent<DynamicObject>();
    door->interactType = Type_Interact::Mouse;
    // Authored as locked, while the block below says is_locked false, so the two sources disagree
    // about the lock.
    door->useType = Type_Use::Locked;
    door->Close = Clip("door-close");
    door->OnLoad({{"use_type", 1}, {"door_angle", 30.0f}, {"is_opened", true}, {"is_locked", false}});
    o->SetActive(true);
    Step();
    // The load turned the door to 30 before the set-up, yet the resting yaw is still the 0 it was
    // authored with.
    EXPECT_NEAR(door->defaultAngle, 0, 1e-3) << "the authored yaw, not the restored one";
    EXPECT_FALSE(door->isLocked) << "the set-up keeps the restored lock";
    // The saved use type is Locked as well, but an unlocked door ends up Normal.
    EXPECT_EQ(door->useType, Type_Use::Normal);
    StepSeconds(0.2);
    // Turning back to the resting yaw of 0 must shut the door, with one sound. With a resting yaw
    // wrongly taken as 30, this would not count as closed.
    SetYaw(*door, 0);
    Step();
    EXPECT_FALSE(door->isOpened);
    EXPECT_EQ(Played("door-close"), 1);
}

// ---- Damaged blocks

TEST_F(DynamicObjectTest, AMissingOrMistypedKeyRestoresTheRestAndIsLogged) {
    DynamicObject* door = Fixture("Door", Type_Dynamic::Door, Type_Interact::Animation, [&](engine::GameObject& o, DynamicObject&) {
        o.transform().SetEulerAngles({0, 45, 0});
    });
    // The angle is text and is_locked is absent, while the other two keys are good and must still
    // be applied.
    door->OnLoad({{"use_type", 2}, {"door_angle", "open"}, {"is_opened", true}});
    EXPECT_EQ(door->useType, Type_Use::Jammed);
    EXPECT_TRUE(door->isOpened);
    EXPECT_NEAR(door->transform().eulerAngles().y, 45, 1e-3) << "a mistyped angle leaves the yaw";
    // Both bad keys are named in a single message.
    EXPECT_EQ(logs.Count("lacks or mistypes \"door_angle\", \"is_locked\"; the rest of it was restored."), 1);

    DynamicObject* lever = Fixture("Lever", Type_Dynamic::Lever, Type_Interact::Animation);
    // No use type has the value 7, and isInvoked is a number where a boolean is expected. Only
    // is_up can be taken.
    lever->OnLoad({{"use_type", 7}, {"is_up", true}, {"isInvoked", 1}});
    EXPECT_EQ(lever->useType, Type_Use::Normal) << "an unknown use type is refused";
    EXPECT_TRUE(lever->isUp);
    EXPECT_FALSE(lever->isInvoked);
    // A block that is no object at all is skipped whole, with its own message.
    door->OnLoad(Json::array());
    EXPECT_EQ(logs.Count("is not an object; it was skipped."), 1);
    EXPECT_EQ(logs.Count("[DynamicObject] The saved use type 7"), 1);
}

}  // namespace
