/*
 * Checks how a capsule-shaped controller moves through a world of box colliders: where it stops,
 * which sides it reports, what it climbs and which hits its listener receives. The fixture stands
 * a player on a floor whose top is at y 0, with a hit log on the same object. Tests place
 * obstacles, call Move directly and compare the result with positions worked out from radius,
 * height and skin width. Writing the transform teleports the player between moves. Physics is
 * stepped only where a frame time or trigger events are needed.
 */
#include "Engine/Physics/CharacterController.h"

#include "Engine/Core/Time.h"
#include "Engine/Physics/IControllerHitListener.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "tests/Engine/Physics/PhysicsTestBase.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using engine::CollisionFlags;
using engine::Vector3;

// Records each hit report as the touched object's name, with the report itself.
class HitLog : public engine::Component, public engine::IControllerHitListener {
public:
    // names[i] and hits[i] describe the same report, and Find relies on that, so the two must grow
    // together.
    std::vector<std::string> names;
    std::vector<engine::ControllerColliderHit> hits;
    std::function<void(const engine::ControllerColliderHit&)> onHit;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override {
        names.push_back(hit.gameObject->name());
        hits.push_back(hit);
        // Called after the report is stored, so a callback that looks at the log already finds it
        // there.
        if (onHit) onHit(hit);
    }
    int Count(const std::string& name) const { return int(std::count(names.begin(), names.end(), name)); }
    // Returns the first report for the name, or null. The pointer goes into hits, so a later
    // report may invalidate it when the vector grows.
    const engine::ControllerColliderHit* Find(const std::string& name) const {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return &hits[i];
        return nullptr;
    }
};

constexpr float Radius = 0.4f;
constexpr float Height = 2.0f;
constexpr float Skin = 0.08f;
// The centre of a capsule resting on the floor at y 0.
constexpr float RestY = Height / 2 + Skin;
// A quarter of Skin, so a capsule that came to rest against a surface without its skin gap would
// fail the position checks.
constexpr float Tolerance = 0.02f;

// A floor with its top at y 0 and a player capsule standing on it at the origin.
class CharacterControllerTest : public physicstest::PhysicsTest {
protected:
    // The limits are set explicitly, as the climb cases and expected positions are calculated from
    // them and must not shift with the component's defaults.
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("Floor", {0, -0.5f, 0}, {60, 1, 60});
        player = Spawn("Player");
        player->transform().SetPosition({0, RestY, 0});
        controller = player->AddComponent<engine::CharacterController>();
        controller->radius = Radius;
        controller->height = Height;
        controller->skinWidth = Skin;
        controller->slopeLimit = 45;
        controller->stepOffset = 0.3f;
        log = player->AddComponent<HitLog>();
    }
    Vector3 Pos() const { return player->transform().position(); }
    // Walks by `perMove` (with a push down, as a player does) `moves` times.
    void Walk(Vector3 perMove, int moves) {
        // No physics step runs between the moves, and the flags left on the controller are those
        // of the last one.
        for (int i = 0; i < moves; ++i) controller->Move(perMove);
    }
    engine::GameObject* player = nullptr;
    engine::CharacterController* controller = nullptr;
    HitLog* log = nullptr;
};

// ---- Collision flags and where the capsule stops

struct FlagCase {
    const char* name;
    Vector3 start;
    Vector3 motion;
    // The exact set of flags: one side too many fails the case just like one missing.
    CollisionFlags flags;
    Vector3 end;
};

class CharacterControllerFlagTest : public CharacterControllerTest,
                                    public ::testing::WithParamInterface<FlagCase> {
protected:
    void SetUp() override {
        CharacterControllerTest::SetUp();
        Box("Wall", {2, 2, 0}, {1, 4, 4});                // face at x 1.5
        Box("Ceiling", {0, 3, 20}, {4, 1, 4});            // underside at y 2.5, over z 18..22
        // velocity() is checked against distance over deltaTime, so a frame must have run to give
        // a delta to divide by.
        Step();  // a frame's delta for the velocity
    }
};

TEST_P(CharacterControllerFlagTest, StopsSkinWidthOffWhatItHitsAndReportsTheSide) {
    const FlagCase& c = GetParam();
    player->transform().SetPosition(c.start);
    CollisionFlags flags = controller->Move(c.motion);
    EXPECT_EQ(int(flags), int(c.flags));
    EXPECT_EQ(int(controller->collisionFlags()), int(c.flags));
    EXPECT_EQ(controller->isGrounded(), engine::HasFlag(c.flags, CollisionFlags::Below));
    EXPECT_NEAR(Pos().x, c.end.x, Tolerance);
    EXPECT_NEAR(Pos().y, c.end.y, Tolerance);
    EXPECT_NEAR(Pos().z, c.end.z, Tolerance);
    // The velocity comes from the distance covered, not the motion asked for: walking into the
    // wall asks for 3 but covers 1.02.
    Vector3 expected = (Pos() - c.start) / engine::Time::deltaTime();
    EXPECT_NEAR((controller->velocity() - expected).Magnitude(), 0, 1e-3f);
}

// 1.5 - 0.4 - 0.08 = 1.02, the furthest x the centre can reach in front of a face at x 1.5.
constexpr float WallStop = 1.5f - Radius - Skin;

// Under the ceiling the centre stops at 2.5 - 0.08 - 1 = 1.42, a rise of 0.34 out of the 2 asked
// for. The slide loses only its x part and keeps the full 1.5 along z. Falling beside the wall,
// already at skin distance, must not count as touching it.
INSTANTIATE_TEST_SUITE_P(
    Moves, CharacterControllerFlagTest,
    ::testing::Values(
        FlagCase{"fall onto the floor", {0, 3, 0}, {0, -5, 0}, CollisionFlags::Below, {0, RestY, 0}},
        FlagCase{"walk into a wall", {0, RestY, 0}, {3, 0, 0}, CollisionFlags::Sides | CollisionFlags::Below,
                 {WallStop, RestY, 0}},
        FlagCase{"slide along a wall at 45 degrees", {0, RestY, 0}, {1.5f, 0, 1.5f},
                 CollisionFlags::Sides | CollisionFlags::Below, {WallStop, RestY, 1.5f}},
        FlagCase{"jump into the ceiling", {0, RestY, 20}, {0, 2, 0}, CollisionFlags::Above,
                 {0, 2.5f - Skin - Height / 2, 20}},
        FlagCase{"walk in the open", {0, RestY, 0}, {-1, 0, 0}, CollisionFlags::Below, {-1, RestY, 0}},
        FlagCase{"move in the air", {0, 5, 0}, {-1, 0, 0}, CollisionFlags::None, {-1, 5, 0}},
        FlagCase{"fall along a wall", {WallStop, 3, 0}, {0, -5, 0}, CollisionFlags::Below, {WallStop, RestY, 0}}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// The wall is 0.02 thick and the move is 40 long, so checking only the end position would miss it.
// The near face is at 5 - 0.01 = 4.99, which puts the stop at 4.51.
TEST_F(CharacterControllerTest, NoTunnellingThroughAThinWallOnOneLargeMove) {
    Box("Thin", {5, 2, 0}, {0.02f, 4, 4});
    CollisionFlags flags = controller->Move({40, 0, 0});
    EXPECT_TRUE(engine::HasFlag(flags, CollisionFlags::Sides));
    EXPECT_NEAR(Pos().x, 4.99f - Radius - Skin, Tolerance);
}

// Both walls have their inner face at 1.5, one across x and one across z, so the same WallStop
// holds for either axis.
TEST_F(CharacterControllerTest, TwoWallsInACornerStopIt) {
    Box("WallX", {2, 2, 0}, {1, 4, 8});
    Box("WallZ", {0, 2, 2}, {8, 4, 1});
    controller->Move({3, -0.1f, 2});
    EXPECT_NEAR(Pos().x, WallStop, Tolerance);
    EXPECT_NEAR(Pos().z, WallStop, Tolerance);
    // One report per collider however many slides touched it.
    EXPECT_EQ(log->Count("WallX"), 1);
    EXPECT_EQ(log->Count("WallZ"), 1);
    EXPECT_EQ(log->Count("Floor"), 1);
    EXPECT_EQ(log->names.size(), 3u);
}

// ---- Steps and slopes

struct ClimbCase {
    const char* name;
    float stepHeight;  // a ledge of this height, or 0 for a slope
    // Read only when stepHeight is 0.
    float slopeDegrees;
    bool climbed;
};

class CharacterControllerClimbTest : public CharacterControllerTest,
                                     public ::testing::WithParamInterface<ClimbCase> {};

TEST_P(CharacterControllerClimbTest, ClimbsStepsAndSlopesWithinItsLimits) {
    const ClimbCase& c = GetParam();
    if (c.stepHeight > 0) {
        Box("Obstacle", {3, c.stepHeight / 2, 0}, {4, c.stepHeight, 4});  // face at x 1
    } else {
        // A ramp rising along +x from the floor at x 1.
        float a = c.slopeDegrees * std::numbers::pi_v<float> / 180;
        // along points up the ramp and up is its surface normal. Going 5 along and 0.5 back from
        // the normal centres the 10 x 1 box so that the lower end of its top face lies at (1, 0,
        // 0), flush with the floor.
        Vector3 along{std::cos(a), std::sin(a), 0};
        Vector3 up{-std::sin(a), std::cos(a), 0};
        engine::BoxCollider* ramp = Box("Obstacle", Vector3{1, 0, 0} + along * 5 - up * 0.5f, {10, 1, 4});
        ramp->transform().SetRotation(engine::Quaternion::FromToRotation(Vector3::Right(), along));
        // Confirms that the ramp really has the intended slope before anything is concluded from
        // the walk: the normal's y must be the cosine of the angle, about 0.866 for 30 degrees.
        auto ground = engine::Physics::Raycast({2, 10, 0}, Vector3::Down());
        ASSERT_TRUE(ground.has_value());
        ASSERT_NEAR(ground->normal.y, std::cos(a), 1e-3f);
    }
    // Settles the capsule on the floor first, so the walk starts grounded.
    controller->Move({0, -0.1f, 0});
    ASSERT_TRUE(controller->isGrounded());
    // 60 moves of 0.05 add up to 3 units, enough to pass the obstacle's foot at x 1 and, on a
    // ledge spanning x 1 to 5, to end on top of it.
    Walk({0.05f, -0.05f, 0}, 60);
    float bottom = Pos().y - Height / 2;
    // A climbed ledge has an exact height to compare with, while a slope gets only a lower bound.
    // A refused obstacle must leave the capsule at floor height, not partly lifted.
    if (c.climbed) {
        EXPECT_GT(Pos().x, 1.5f);
        if (c.stepHeight > 0) EXPECT_NEAR(bottom, c.stepHeight + Skin, Tolerance);
        else EXPECT_GT(bottom, 0.5f);
        EXPECT_TRUE(controller->isGrounded());
    } else {
        EXPECT_LT(Pos().x, 1.0f);
        EXPECT_NEAR(bottom, Skin, Tolerance);
        EXPECT_TRUE(engine::HasFlag(controller->collisionFlags(), CollisionFlags::Sides));
    }
}

// The rows lie on both sides of the fixture's limits: 0.28 and 0.33 around the step offset of 0.3,
// 40 and 55 degrees around the slope limit of 45.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, CharacterControllerClimbTest,
    ::testing::Values(ClimbCase{"step 0.2 below the offset", 0.2f, 0, true},
                      ClimbCase{"step 0.28 just below the offset", 0.28f, 0, true},
                      ClimbCase{"step 0.33 just above the offset", 0.33f, 0, false},
                      ClimbCase{"step 0.6", 0.6f, 0, false},
                      ClimbCase{"slope 30 degrees", 0, 30, true},
                      ClimbCase{"slope 40 degrees", 0, 40, true},
                      ClimbCase{"slope 55 degrees", 0, 55, false},
                      ClimbCase{"slope 70 degrees", 0, 70, false}),
    [](const ::testing::TestParamInfo<ClimbCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Hit reports

TEST_F(CharacterControllerTest, ReportsEachTouchedColliderOnceWithItsNormalAndBody) {
    engine::BoxCollider* crate = Box("Crate", {2, 0.5f, 0}, {1, 1, 1});  // face at x 1.5
    auto* body = crate->gameObject().AddComponent<engine::Rigidbody>();
    // Kinematic, so being walked into doesn't shift the crate, while the report still has a body
    // to name. The floor has none and must report null.
    body->isKinematic = true;
    controller->Move({2, -0.2f, 0});
    ASSERT_EQ(log->names.size(), 2u);
    const auto* floor = log->Find("Floor");
    const auto* wall = log->Find("Crate");
    // Find may return null, so both pointers are checked before they are used.
    ASSERT_TRUE(floor && wall);
    EXPECT_NEAR(floor->normal.y, 1, 1e-3f);
    EXPECT_EQ(floor->rigidbody, nullptr);
    EXPECT_NEAR(wall->normal.x, -1, 1e-3f);
    EXPECT_EQ(wall->rigidbody, body);
    EXPECT_EQ(wall->collider, crate);
    EXPECT_EQ(wall->controller, controller);
    EXPECT_NEAR(wall->point.x, 1.5f, Tolerance);
    // The direction is that of the sideways part of the move alone. The normalised slanted motion
    // (2, -0.2, 0) would give an x of about 0.995, outside the tolerance. The floor's report
    // likewise points straight down.
    EXPECT_NEAR(wall->moveDirection.x, 1, 1e-3f);
    // The distance covered up to the contact, 1.02, not the 2 that was asked for.
    EXPECT_NEAR(wall->moveLength, WallStop, Tolerance);
    EXPECT_NEAR(floor->moveDirection.y, -1, 1e-3f);
}

// A zero motion must still look for the ground. Reporting a collider once applies per Move, so
// three moves give three reports, and the strict height check catches any slow drift.
TEST_F(CharacterControllerTest, StandingStillStillReportsTheGroundEveryMove) {
    for (int i = 0; i < 3; ++i) {
        CollisionFlags flags = controller->Move(Vector3::Zero());
        EXPECT_EQ(int(flags), int(CollisionFlags::Below));
    }
    EXPECT_EQ(log->Count("Floor"), 3);
    EXPECT_EQ(log->names.size(), 3u);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_EQ(controller->velocity().Magnitude(), 0);
    EXPECT_NEAR(Pos().y, RestY, 1e-4f);
    // Leaving the ground ends the reports.
    player->transform().SetPosition({0, 3, 0});
    // Moving the transform alone doesn't refresh the grounded state; this Move finds no floor
    // beneath y 3 and clears it.
    EXPECT_EQ(int(controller->Move(Vector3::Zero())), int(CollisionFlags::None));
    EXPECT_EQ(log->Count("Floor"), 3);
    EXPECT_FALSE(controller->isGrounded());
}

// The first report already shows both Sides and Below, so the flags are complete before the
// listener is called. Each of the two reports tries a nested Move, which returns None, logs a
// message and leaves the position at WallStop.
TEST_F(CharacterControllerTest, ListenerReadsThisMovesFlagsAndANestedMoveIsRefused) {
    Box("Wall", {2, 2, 0}, {1, 4, 4});
    std::vector<int> seen;
    log->onHit = [&](const engine::ControllerColliderHit& hit) {
        seen.push_back(int(hit.controller->collisionFlags()));
        EXPECT_EQ(int(hit.controller->Move({1, 0, 0})), int(CollisionFlags::None));
    };
    controller->Move({3, 0, 0});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], int(CollisionFlags::Sides | CollisionFlags::Below));
    EXPECT_NEAR(Pos().x, WallStop, Tolerance);
    EXPECT_EQ(logs.Count("called from its own hit report"), 2);
}

// One bad component rejects the whole motion: the valid z of 1 isn't applied either. The
// controller still counts as grounded after the refused call.
TEST_F(CharacterControllerTest, AMotionThatIsNotFiniteIsRefusedWithALog) {
    controller->Move({std::nanf(""), 0, 1});
    EXPECT_NEAR(Pos().x, 0, 1e-5f);
    EXPECT_NEAR(Pos().z, 0, 1e-5f);
    EXPECT_TRUE(logs.Contains("motion that is not finite"));
    EXPECT_TRUE(controller->isGrounded());
}

// ---- Enabled, teleports and live shape changes

TEST_F(CharacterControllerTest, DisabledItIsOutOfTheWorld) {
    Vector3 origin{-5, RestY, 0};
    // The ray runs at the capsule's mid height from x -5 to 5, so it crosses the player's starting
    // place. The optional is tested before it is read, because a miss is a normal outcome here.
    auto HitsPlayer = [&] {
        auto hit = engine::Physics::Raycast(origin, Vector3::Right(), 10);
        return hit && hit->collider == controller;
    };
    EXPECT_TRUE(HitsPlayer());
    // Disabling must remove the capsule from ray and overlap queries and also turn Move into a
    // call that changes and reports nothing.
    controller->SetEnabled(false);
    EXPECT_FALSE(HitsPlayer());
    EXPECT_TRUE(engine::Physics::OverlapSphere({0, RestY, 0}, 0.1f).empty());
    EXPECT_EQ(int(controller->Move({1, 0, 0})), int(CollisionFlags::None));
    EXPECT_NEAR(Pos().x, 0, 1e-6f);
    EXPECT_TRUE(log->names.empty());
    // Another controller walks through where it stands.
    engine::GameObject* other = Spawn("Other");
    other->transform().SetPosition({-2, RestY, 0});
    auto* second = other->AddComponent<engine::CharacterController>();
    second->radius = Radius;
    second->skinWidth = Skin;
    // The path from x -2 to 2 passes through the disabled player at x 0, so ending at 2 proves
    // that it no longer blocks.
    second->Move({4, 0, 0});
    EXPECT_NEAR(other->transform().position().x, 2, Tolerance);
    // A transform write while disabled is where it comes back.
    player->transform().SetPosition({0, RestY, 10});
    controller->SetEnabled(true);
    // The first ray, at z 0, must now miss, and a ray at z 10 must hit: the shape returns at the
    // written position, not where it was disabled.
    EXPECT_FALSE(HitsPlayer());
    EXPECT_TRUE(engine::Physics::Raycast({-5, RestY, 10}, Vector3::Right(), 10).has_value());
}

TEST_F(CharacterControllerTest, ATransformWriteTeleportsAndTheNextMoveStartsThere) {
    Box("Wall", {2, 2, 0}, {1, 4, 4});
    Box("Ledge", {6, 1.5f, 0}, {2, 1, 2});  // top at y 2
    // The wall stands between the origin and the ledge. A sweep from the old position would report
    // it, so its count of 0 shows that the write was taken as a jump.
    player->transform().SetPosition({6, 5, 0});
    controller->Move({0, -5, 0});
    EXPECT_NEAR(Pos().x, 6, 1e-4f);
    // Standing on the ledge puts the centre at 2 + 1.08 = 3.08, so the fall of 5 is cut short
    // after 1.92.
    EXPECT_NEAR(Pos().y, 2 + RestY, Tolerance);
    EXPECT_EQ(log->Count("Ledge"), 1);
    EXPECT_EQ(log->Count("Wall"), 0);
    // Queries see it at once at its new place.
    auto hit = engine::Physics::Raycast({6, 10, 0}, Vector3::Down());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, controller);
}

TEST_F(CharacterControllerTest, RadiusAndHeightChangedLiveApplyToTheNextMoveAndToQueries) {
    Box("Duct", {5, 2.1f, 0}, {4, 1, 4});  // underside at y 1.6, over x 3..7
    // Standing, the capsule's top is at 0.08 + 2 = 2.08, above the duct's underside at 1.6. The
    // first move ends freely at x 2, and the second is stopped at 3 - 0.48 = 2.52.
    controller->Move({2, -0.1f, 0});
    controller->Move({2, -0.1f, 0});
    EXPECT_NEAR(Pos().x, 3 - Radius - Skin, Tolerance);
    EXPECT_TRUE(engine::HasFlag(controller->collisionFlags(), CollisionFlags::Sides));
    // Crouched: shorter, centre lowered so the bottom stays on the floor.
    controller->height = 1.4f;
    // Lowering the centre by half the lost height, (2 - 1.4) / 2 = 0.3, keeps the bottom at 0.08.
    // The top drops to 1.48 and fits beneath the duct, so the next move covers its full 2 and ends
    // at 4.52.
    controller->center = {0, -0.3f, 0};
    controller->Move({2, -0.1f, 0});
    EXPECT_NEAR(Pos().x, 4.52f, Tolerance);
    // The ray starts at 1.55, between the crouched top at 1.48 and the duct at 1.6, so the duct
    // can't be what it hits.
    auto top = engine::Physics::Raycast({Pos().x, 1.55f, 0}, Vector3::Down());
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->collider, controller);
    EXPECT_NEAR(top->point.y, Skin + 1.4f, Tolerance);
    // A thinner capsule stops nearer a wall.
    Box("Wall", {-3, 2, 0}, {1, 4, 4});  // face at x -2.5
    controller->height = Height;
    controller->center = Vector3::Zero();
    controller->radius = 0.2f;
    // At full height the capsule no longer fits where it stands beneath the duct, so it is put
    // back in the open before the next Move.
    player->transform().SetPosition({0, RestY, 0});
    controller->Move({-5, 0, 0});
    // -2.5 + 0.2 + 0.08 = -2.22. The old radius would have stopped it at -2.02, so the check tells
    // the two apart.
    EXPECT_NEAR(Pos().x, -2.5f + 0.2f + Skin, Tolerance);
}

TEST_F(CharacterControllerTest, ABodyMovedIntoTheCapsuleIsLeftOnTheNextMove) {
    // A kinematic block pushed into the capsule's side by 0.1.
    engine::BoxCollider* block = Box("Block", {Radius + 0.5f - 0.1f, 1, 0}, {1, 2, 2});
    block->gameObject().AddComponent<engine::Rigidbody>()->isKinematic = true;
    controller->Move({0, -0.1f, 0});
    // The block's face is at 0.8 - 0.5 = 0.3, so a centre at -0.1 just brings the capsule's side
    // of radius 0.4 level with it. The push out ends at contact; adding the skin width would give
    // -0.18.
    EXPECT_NEAR(Pos().x, -0.1f, Tolerance);
    EXPECT_NEAR(Pos().y, RestY, Tolerance);
    EXPECT_TRUE(controller->isGrounded());
    // Walking into it from there goes no further in.
    EXPECT_TRUE(engine::HasFlag(controller->Move({1, -0.1f, 0}), CollisionFlags::Sides));
    EXPECT_NEAR(Pos().x, -0.1f, Tolerance);
}

// A capsule tipped over with its object would lie flat, with its top at 1.08 + 0.4 = 1.48. Upright
// the top is at 2.08, and the downward move still rests at the usual height.
TEST_F(CharacterControllerTest, TheCapsuleStaysUprightWhateverTheObjectsRotation) {
    player->transform().SetRotation(engine::Quaternion::Euler(90, 30, 0));
    auto top = engine::Physics::Raycast({0, 5, 0}, Vector3::Down());
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->collider, controller);
    EXPECT_NEAR(top->point.y, RestY + Height / 2, Tolerance);
    EXPECT_EQ(int(controller->Move({0, -0.1f, 0})), int(CollisionFlags::Below));
    EXPECT_NEAR(Pos().y, RestY, Tolerance);
}

// ---- Triggers and the layer matrix

TEST_F(CharacterControllerTest, TriggerVolumesSeeTheControllerEnterAndLeave) {
    engine::BoxCollider* zone = Box("Zone", {3, 1, 0}, {2, 2, 2}, 0, true);
    auto* zoneLog = zone->gameObject().AddComponent<physicstest::TriggerLog>();
    auto* playerLog = player->AddComponent<physicstest::TriggerLog>();
    // 120 moves of 0.05 make 6 units, which carries the player from x 0 right through the zone at
    // x 2 to 4. A Step follows each Move, and exactly one enter and one exit are expected over the
    // whole walk.
    for (int i = 0; i < 120; ++i) {
        controller->Move({0.05f, -0.05f, 0});
        Step();
    }
    EXPECT_EQ(zoneLog->Count("Enter:Player"), 1);
    EXPECT_EQ(zoneLog->Count("Exit:Player"), 1);
    EXPECT_EQ(playerLog->Count("Enter:Zone"), 1);
    // A trigger is no obstacle: walked straight through, and never reported as a hit.
    EXPECT_GT(Pos().x, 5.5f);
    EXPECT_EQ(log->Count("Zone"), 0);
}

TEST_F(CharacterControllerTest, LayersTheMatrixSeparatesAreWalkedThrough) {
    Box("Glass", {2, 2, 0}, {1, 4, 4}, 8);
    player->SetLayer(9);
    // With the pair ignored, the glass at x 1.5 to 2.5 neither stops the move nor appears in the
    // hit log.
    engine::Physics::IgnoreLayerCollision(8, 9);
    controller->Move({4, 0, 0});
    EXPECT_NEAR(Pos().x, 4, Tolerance);
    EXPECT_EQ(log->Count("Glass"), 0);
    // Turning the pair back on has to affect the very next Move: coming back from x 4, the capsule
    // stops at the far face, 2.5 + 0.48 = 2.98. It also undoes the change made to the layer matrix
    // above.
    engine::Physics::IgnoreLayerCollision(8, 9, false);
    controller->Move({-4, 0, 0});
    EXPECT_NEAR(Pos().x, 2.5f + Radius + Skin, Tolerance);
}

}  // namespace
