/*
 * Runs rigid bodies through fixed steps of 0.02 s and compares their motion with values worked out
 * by hand: falling and landing, tunnelling, force modes, drag, kinematic bodies, rotation locks
 * and explosions. Tests that measure a single push switch the scene's gravity off first, so that
 * the push is all that changes the velocity. Forces are queued on the body and show up in its
 * velocity only after a step, which is why each test sets up, steps and then reads.
 */
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/ICollisionListener.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "tests/Engine/Physics/PhysicsTestBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::Vector3;

// Sits on the body's own object and notes what it is told about contacts. The speed and the
// collision are those of the latest enter and are overwritten by the next one, so they are
// meaningful for a given impact only while the enter count is 1.
class ImpactLog : public engine::Component, public engine::ICollisionListener {
public:
    int enters = 0, exits = 0;
    float speed = 0;
    engine::Collision last;
    void OnCollisionEnter(const engine::Collision& c) override {
        // The collision arrives by reference, so a copy is kept for the test to read after the
        // step.
        ++enters;
        speed = c.relativeVelocity.Magnitude();
        last = c;
    }
    void OnCollisionExit(const engine::Collision&) override { ++exits; }
};

class PhysicsBodyTest : public physicstest::PhysicsTest {};

// A small fast body against a thin wall: discrete steps jump past it, every continuous kind stops it.
class CollisionDetectionTest : public physicstest::PhysicsTest,
                               public ::testing::WithParamInterface<engine::CollisionDetectionMode> {};

TEST_P(CollisionDetectionTest, AFastSmallBodyPassesAThinWallOnlyWhenDiscrete) {
    // Without sweeping, the shot is placed at z = 3 and then z = 6. The wall fills only 4.975 to
    // 5.025 and the shot is 0.1 long, so neither position touches it.
    Box("Wall", {0, 0, 5}, {4, 4, 0.05f});
    auto* shot = Box("Shot", {0, 0, 0}, {0.1f, 0.1f, 0.1f});
    auto* rb = shot->gameObject().AddComponent<engine::Rigidbody>();
    rb->useGravity = false;
    rb->collisionDetectionMode = GetParam();
    rb->SetVelocity({0, 0, 150});  // 3 m a step
    StepSeconds(0.2);
    const float z = shot->transform().position().z;
    if (GetParam() == engine::CollisionDetectionMode::Discrete) {
        EXPECT_GT(z, 5.5f);
    } else {
        EXPECT_LT(z, 5.0f) << "stopped by the wall";
        // The shot's centre should rest half its length before the near face: 4.975 - 0.05 =
        // 4.925.
        EXPECT_GT(z, 4.5f) << "at the wall, not short of it";
        EXPECT_LT(std::fabs(rb->velocity().z), 1.0f) << "the contact took its speed";
    }
}

std::string ModeName(const ::testing::TestParamInfo<engine::CollisionDetectionMode>& info) {
    // Indexed by the enum's numeric value, so the order must match the enum's, and a mode added to
    // the suite needs its entry here too. GoogleTest accepts only letters, digits and underscores
    // in these names.
    static const char* const names[] = {"Discrete", "Continuous", "ContinuousDynamic", "ContinuousSpeculative"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Modes, CollisionDetectionTest,
                         ::testing::Values(engine::CollisionDetectionMode::Discrete,
                                           engine::CollisionDetectionMode::Continuous,
                                           engine::CollisionDetectionMode::ContinuousDynamic,
                                           engine::CollisionDetectionMode::ContinuousSpeculative),
                         ModeName);

TEST_F(PhysicsBodyTest, DynamicBoxFallsAndLandsOnStaticFloor) {
    // Centred half its height below zero, which puts the top at y = 0; the unit crate then rests
    // with its centre at 0.5.
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* crate = Box("Crate", {0, 5, 0}, {1, 1, 1});
    auto* rb = crate->gameObject().AddComponent<engine::Rigidbody>();
    auto* log = crate->gameObject().AddComponent<ImpactLog>();

    // One fixed step of 0.02 s under -9.81: v = -0.1962 after the first step.
    engine::Runtime::Get().Frame(0.02f);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-3);
    EXPECT_LT(crate->transform().position().y, 5);

    // The 4.5 m drop takes just under 1 s, which leaves about 2 s to settle.
    StepSeconds(3);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb->velocity().Magnitude(), 0, 0.05f);
    EXPECT_EQ(log->enters, 1);
    EXPECT_EQ(log->last.gameObject->name(), "Floor");
    // Falling 4.5 m gives about 9.4 m/s at contact. After the solver has acted the relative speed
    // would be near zero, so the bound of 8 tells the two apart.
    EXPECT_GT(log->speed, 8.0f) << "impact speed as they met, not after the contact resolved";
    ASSERT_FALSE(log->last.contacts.empty());
    EXPECT_GT(log->last.contacts[0].normal.y, 0.9f) << "normal points toward the receiver";

    // Lifting it by a transform write ends the contact.
    crate->transform().SetPosition({0, 3, 0});
    // Starting from rest, the crate falls only about 4 mm in the next step, so it is still far
    // above the floor when the exit is checked.
    rb->SetVelocity({});
    engine::Runtime::Get().Frame(0.02f);
    EXPECT_EQ(log->exits, 1);
}

TEST_F(PhysicsBodyTest, GravityComesFromSceneSettingsAndFlags) {
    NewScene();
    // Zero while the first body is created and changed afterwards, so the body must follow the
    // scene's current setting rather than the one it was born under.
    engine::Runtime::Get().activeScene()->settings.gravity = {0, 0, 0};
    auto* a = Box("Floating", {0, 5, 0}, {1, 1, 1})->gameObject().AddComponent<engine::Rigidbody>();
    engine::Runtime::Get().activeScene()->settings.gravity = {0, -2, 0};
    auto* b = Box("NoGravity", {5, 5, 0}, {1, 1, 1})->gameObject().AddComponent<engine::Rigidbody>();
    b->useGravity = false;
    StepSeconds(1);
    // After 1 s at -2 the speed is -2; one step is worth 0.04, which the tolerance allows for.
    EXPECT_NEAR(a->velocity().y, -2, 0.05f);
    EXPECT_NEAR(b->velocity().y, 0, 1e-5);
    EXPECT_NEAR(b->transform().position().y, 5, 1e-5);
}

TEST_F(PhysicsBodyTest, ForceModesAndDrag) {
    NewScene();
    engine::Runtime::Get().activeScene()->settings.gravity = {0, 0, 0};
    // With a push of 10 and a mass of 2, the modes differ in whether they divide by mass and
    // multiply by the step: Force gives 10 / 2 * 0.02 = 0.1, Acceleration 0.2, Impulse 5 and
    // VelocityChange 10.
    struct Case {
        engine::ForceMode mode;
        float expected;  // velocity after one step of 0.02 s, mass 2
    } cases[] = {
        {engine::ForceMode::Force, 10 / 2.0f * 0.02f},
        {engine::ForceMode::Acceleration, 10 * 0.02f},
        {engine::ForceMode::Impulse, 10 / 2.0f},
        {engine::ForceMode::VelocityChange, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        auto* rb = Box("Body", {0, 0, 0}, {1, 1, 1})->gameObject().AddComponent<engine::Rigidbody>();
        rb->mass = 2;
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(rb->velocity().x, 0) << "forces wait for the step";
        engine::Runtime::Get().Frame(0.02f);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4);
        // Removed, with a step in between, before the next round puts a body at the same spot; two
        // overlapping bodies would push each other and spoil the measured velocity.
        engine::Destroy(&rb->gameObject());
        Step();
    }
    auto* dragged = Box("Dragged", {0, 0, 0}, {1, 1, 1})->gameObject().AddComponent<engine::Rigidbody>();
    dragged->drag = 5;
    dragged->SetVelocity({0, 0, 10});
    engine::Runtime::Get().Frame(0.02f);
    // Drag takes the fraction drag times step off the velocity: 5 * 0.02 = 0.1, so 10 becomes 9.
    EXPECT_NEAR(dragged->velocity().z, 10 * (1 - 5 * 0.02f), 1e-4);
}

TEST_F(PhysicsBodyTest, KinematicBodyFollowsTransformAndRaysReportIt) {
    auto* box = Box("Lift", {0, 0, 5}, {1, 1, 1});
    auto* rb = box->gameObject().AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    StepSeconds(1);
    EXPECT_NEAR(box->transform().position().y, 0, 1e-6) << "no gravity on kinematic bodies";
    box->transform().SetPosition({0, 0, 3});
    // Cast without a step in between: the moved box's face is already at 3 - 0.5 = 2.5, and the
    // hit names the body as well as the collider.
    auto hit = engine::Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3);
    EXPECT_EQ(hit->rigidbody, rb);
}

TEST_F(PhysicsBodyTest, FrozenRotationHoldsUnderAnOffCentreImpulseAndSwitchesInPlay) {
    NewScene();
    engine::Runtime::Get().activeScene()->settings.gravity = {0, 0, 0};
    // The kick acts along x, 0.5 above the centre, so its torque is purely about z. Locking z
    // alone therefore holds the box as well as locking every axis does, while locking x changes
    // nothing.
    struct Case {
        const char* name;
        engine::RigidbodyConstraints constraints;
        bool spins;
    } cases[] = {
        {"free", engine::RigidbodyConstraints::None, true},
        {"frozen", engine::RigidbodyConstraints::FreezeRotation, false},
        {"frozen about the kick's axis only", engine::RigidbodyConstraints::FreezeRotationZ, false},
        {"frozen about other axes", engine::RigidbodyConstraints::FreezeRotationX, true},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each body starts 5 further along x than the last, clear of the earlier ones, which are
        // still drifting.
        auto* rb = Box("Body", {x += 5, 0, 0}, {1, 1, 1})->gameObject().AddComponent<engine::Rigidbody>();
        rb->constraints = c.constraints;
        // A push along x at the top edge turns the box about z.
        rb->AddForceAtPosition({2, 0, 0}, rb->transform().position() + Vector3{0, 0.5f, 0}, engine::ForceMode::Impulse);
        StepSeconds(0.5);
        EXPECT_NEAR(rb->velocity().x, 2, 1e-3) << "the push moves the body either way";
        // The box is spawned unrotated, so its angle from identity is the whole turn, in degrees.
        float turned = engine::Quaternion::Angle(engine::Quaternion::Identity(), rb->transform().rotation());
        if (c.spins) EXPECT_GT(turned, 10.0f);
        else EXPECT_LT(turned, 1e-3f);
    }

    // Freezing a spinning body stops its turn from the next step; unfreezing lets it turn again.
    auto* spinner = Box("Spinner", {x + 5, 0, 0}, {1, 1, 1})->gameObject().AddComponent<engine::Rigidbody>();
    // VelocityChange ignores the inertia, so this sets a spin of 3 rad/s about y directly.
    spinner->AddTorque({0, 3, 0}, engine::ForceMode::VelocityChange);
    StepSeconds(0.2);
    EXPECT_NEAR(spinner->angularVelocity().y, 3, 0.05f);
    spinner->SetFreezeRotation(true);
    EXPECT_TRUE(spinner->freezeRotation());
    // The freeze takes hold in this step, so the reference rotation is read after it and not
    // before.
    engine::Runtime::Get().Frame(0.02f);
    engine::Quaternion held = spinner->transform().rotation();
    StepSeconds(0.5);
    EXPECT_LT(engine::Quaternion::Angle(held, spinner->transform().rotation()), 1e-3f);
    spinner->SetFreezeRotation(false);
    // Unfreezing clears all three rotation flags, and no position flags were set, so nothing is
    // left.
    EXPECT_EQ(spinner->constraints, engine::RigidbodyConstraints::None);
    // A fresh kick off the centre, along z at +x, gives a turn about y, so the check does not
    // depend on the old spin having survived the freeze.
    spinner->AddForceAtPosition({0, 0, 1}, spinner->transform().position() + Vector3{0.5f, 0, 0},
                                engine::ForceMode::Impulse);
    StepSeconds(0.5);
    EXPECT_GT(engine::Quaternion::Angle(held, spinner->transform().rotation()), 5.0f);
}

// The body sits at `offset` from the blast; power 8 throughout.
struct ExplosionCase {
    const char* name;
    // Body position minus blast position; the test subtracts it from the body's place to find
    // where to set the blast off.
    Vector3 offset;
    // The push shrinks linearly to nothing at this distance. Zero means no falloff at all, not an
    // empty blast.
    float radius;
    // Lowers the point the push seems to come from by this many metres, which tilts it upwards.
    // The falloff still uses the real distance: with offset 1, radius 2 and modifier 1, the
    // strength is 8 * (1 - 1/2) = 4, directed along (1, 1, 0).
    float upwardsModifier;
    engine::ForceMode mode;
    float mass;
    Vector3 expected;  // velocity after one step
};

class ExplosionForceTest : public physicstest::PhysicsTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionForceTest, PushFallsOffWithDistanceAndLiftsByTheModifier) {
    const ExplosionCase& c = GetParam();
    NewScene();
    engine::Runtime::Get().activeScene()->settings.gravity = {0, 0, 0};
    // Away from the origin, so mixing up offsets and world positions would change the result.
    const Vector3 at{3, 2, 1};
    auto* rb = Box("Piece", at, {0.2f, 0.2f, 0.2f})->gameObject().AddComponent<engine::Rigidbody>();
    rb->mass = c.mass;
    rb->AddExplosionForce(8, at - c.offset, c.radius, c.upwardsModifier, c.mode);
    engine::Runtime::Get().Frame(0.02f);
    EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-3);
    EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-3);
    EXPECT_NEAR(rb->velocity().z, c.expected.z, 1e-3);
    EXPECT_NEAR(rb->angularVelocity().Magnitude(), 0, 1e-5) << "pushed through its centre of mass";
}

constexpr float Diagonal = 2.8284271f;  // 4 along (1, 1, 0) normalised
using Mode = engine::ForceMode;
// An offset of 1 in a radius of 4 leaves 8 * 3/4 = 6. As an impulse on mass 2 that gives 3, and as
// a force over one step 6 / 2 * 0.02 = 0.06. At the very centre there is no direction to push in,
// so the body moves only if the modifier supplies an upward one, and then with the full 8. The
// names are used unchanged as test names, so they must hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExplosionForceTest,
    ::testing::Values(ExplosionCase{"FallsOffLinearlyWithinTheRadius", {1, 0, 0}, 4, 0, Mode::VelocityChange, 1, {6, 0, 0}},
                      ExplosionCase{"NothingAtTheRadius", {0, 0, -4}, 4, 0, Mode::VelocityChange, 1, {0, 0, 0}},
                      ExplosionCase{"NothingBeyondTheRadius", {0, 5, 0}, 4, 0, Mode::VelocityChange, 1, {0, 0, 0}},
                      ExplosionCase{"NoRadiusPushesWithTheWholeForce", {0, 0, 10}, 0, 0, Mode::VelocityChange, 1, {0, 0, 8}},
                      ExplosionCase{"ModifierPushesFromBelowTheCentre", {1, 0, 0}, 2, 1, Mode::VelocityChange, 1,
                                    {Diagonal, Diagonal, 0}},
                      ExplosionCase{"ABodyAtTheCentreIsLiftedByTheModifier", {0, 0, 0}, 1, 1.5f, Mode::VelocityChange, 1,
                                    {0, 8, 0}},
                      ExplosionCase{"ABodyAtTheCentreWithoutModifierStaysPut", {0, 0, 0}, 1, 0, Mode::VelocityChange, 1,
                                    {0, 0, 0}},
                      ExplosionCase{"ImpulseGoesThroughTheMass", {1, 0, 0}, 4, 0, Mode::Impulse, 2, {3, 0, 0}},
                      ExplosionCase{"ForceActsOverTheStep", {1, 0, 0}, 4, 0, Mode::Force, 2, {6 / 2.0f * 0.02f, 0, 0}}),
    [](const ::testing::TestParamInfo<ExplosionCase>& info) { return std::string(info.param.name); });

}  // namespace
