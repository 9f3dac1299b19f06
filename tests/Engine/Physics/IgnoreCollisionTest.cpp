/*
 * Checks that ignoring a pair of colliders removes their contacts and trigger events while
 * raycasts still find both. The fixture supplies a floor, and `Crate` adds dynamic boxes whose
 * `ContactCount` records new contacts. The tests ignore pairs before or during play, step, and
 * read positions, counters or the pair totals kept by `Physics`.
 */
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/ICollisionListener.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "tests/Engine/Physics/PhysicsTestBase.h"

#include <gtest/gtest.h>

namespace {

using engine::Physics;
using engine::Vector3;
using physicstest::TriggerLog;

// Counts only the start of a contact, so a crate that lands and stays put scores one however long
// it rests.
class ContactCount : public engine::Component, public engine::ICollisionListener {
public:
    int enters = 0;
    void OnCollisionEnter(const engine::Collision&) override { ++enters; }
};

// A floor with its top at y 0.
class IgnoreCollisionTest : public physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    }
    // Returns the collider, since pairs are ignored per collider and not per body. The crate's
    // centre rests at y 0.5 on the floor.
    engine::BoxCollider* Crate(const std::string& name, Vector3 position) {
        auto* c = Box(name, position, {1, 1, 1});
        c->gameObject().AddComponent<engine::Rigidbody>();
        c->gameObject().AddComponent<ContactCount>();
        return c;
    }
    // Works only for objects made by `Crate`, because the counter is used without a null check.
    static int Contacts(engine::Collider* c) { return c->gameObject().GetComponent<ContactCount>()->enters; }
    engine::BoxCollider* floor = nullptr;
};

TEST_F(IgnoreCollisionTest, AnIgnoredBodyFallsThroughWhileQueriesStillSeeBoth) {
    auto* ghost = Crate("Ghost", {0, 2, 0});
    auto* solid = Crate("Solid", {5, 2, 0});
    // The pair is set before the first step, so the ghost never gets to touch the floor.
    Physics::IgnoreCollision(*ghost, *floor);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*floor, *ghost)) << "the pair has no order";
    EXPECT_FALSE(Physics::GetIgnoreCollision(*solid, *floor));
    StepSeconds(1.5);
    EXPECT_LT(ghost->transform().position().y, -2);
    EXPECT_EQ(Contacts(ghost), 0);
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(Contacts(solid), 1);

    // The ghost is below the floor by now, so a ray from above meets the floor first.
    auto down = Physics::Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->collider, floor);
    // The ray has to start beneath the ghost. At 9.81 m/s² a fall of 1.5 s covers about 11 m,
    // which puts the ghost near y -9, just above this origin; a longer wait would carry it past.
    auto up = Physics::Raycast({0, -10, 0}, {0, 1, 0}, 100);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->collider, ghost);
}

TEST_F(IgnoreCollisionTest, IgnoringARestingPairDropsItAndUnsettingCatchesTheNextOne) {
    // Starts exactly at its resting height, so the contact with the floor is established before
    // the pair is ignored.
    auto* crate = Crate("Crate", {0, 0.5f, 0});
    StepSeconds(0.5);
    ASSERT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    Physics::IgnoreCollision(*crate, *floor);
    StepSeconds(0.5);
    EXPECT_LT(crate->transform().position().y, -0.5f) << "the cached contact must not hold it up";

    Physics::IgnoreCollision(*crate, *floor, false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(*crate, *floor));
    auto* next = Crate("Next", {5, 1, 0});
    StepSeconds(1);
    EXPECT_NEAR(next->transform().position().y, 0.5f, 0.03f);
}

TEST_F(IgnoreCollisionTest, OnlyTheIgnoredColliderOfABodyPassesThrough) {
    // A body with two boxes side by side; its left box ignores the floor, the right one rests on it.
    auto* crate = Crate("Crate", {0, 2, 0});
    // Moves the first box to the left of the body's origin, which makes room for the second.
    // `crate` still names that left box alone, so the ignore call below leaves `right` colliding.
    crate->center = {-1, 0, 0};
    auto* right = crate->gameObject().AddComponent<engine::BoxCollider>();
    right->center = {1, 0, 0};
    Physics::IgnoreCollision(*crate, *floor);
    StepSeconds(1.5);
    EXPECT_GT(crate->transform().position().y, -1) << "the other box still stands on the floor";
    // Resting on its right box only, the body tips over onto the left side and sinks there.
    Vector3 leftWorld = crate->transform().TransformPoint({-1, 0, 0});
    // Both points are the boxes' centres. A centre below y 0 means that at least half of that box
    // is under the floor's top.
    Vector3 rightWorld = crate->transform().TransformPoint({1, 0, 0});
    EXPECT_LT(leftWorld.y, 0.0f) << "the left box sank into the floor";
    EXPECT_GT(rightWorld.y, 0.3f) << "the right box is on it";
}

TEST_F(IgnoreCollisionTest, AnIgnoredTriggerReportsNothing) {
    auto* zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, 0, true);
    auto* zoneLog = zone->gameObject().AddComponent<TriggerLog>();
    auto* ghost = Crate("Ghost", {0, 1, 0});
    auto* seen = Crate("Seen", {0, 1.2f, 0});
    // Kinematic crates stay where they are put, so neither gravity nor their overlap with each
    // other can move them out of the zone and cause an exit of its own.
    ghost->gameObject().GetComponent<engine::Rigidbody>()->isKinematic = true;
    seen->gameObject().GetComponent<engine::Rigidbody>()->isKinematic = true;
    Physics::IgnoreCollision(*zone, *ghost);
    Step(3);
    EXPECT_EQ(zoneLog->Count("Enter:Ghost"), 0);
    EXPECT_EQ(zoneLog->Count("Enter:Seen"), 1);

    // Ignoring a pair already inside ends it with an exit.
    Physics::IgnoreCollision(*zone, *seen);
    Step();
    EXPECT_EQ(zoneLog->Count("Exit:Seen"), 1);
    // The ghost's pair must not be tracked silently either, hence a total of zero.
    EXPECT_EQ(Physics::triggerPairCount(), 0);
}

TEST_F(IgnoreCollisionTest, TheCharacterControllerWalksThroughAnIgnoredWallAndStillStandsOnTheFloor) {
    auto* wall = Box("Wall", {2, 2, 0}, {1, 4, 4});
    engine::GameObject* player = Spawn("Player");
    // Half the height plus the skin, 1 + 0.08, sets the capsule standing on the floor at y 0.
    player->transform().SetPosition({0, 1.08f, 0});
    auto* controller = player->AddComponent<engine::CharacterController>();
    controller->radius = 0.4f;
    controller->height = 2;
    controller->skinWidth = 0.08f;
    Physics::IgnoreCollision(*controller, *wall);
    // The wall fills x 1.5 to 2.5, right across this move. The small downward part presses the
    // player on the floor, so `Below` must be the only flag; a side hit would show up here.
    engine::CollisionFlags flags = controller->Move({5, -0.1f, 0});
    EXPECT_EQ(int(flags), int(engine::CollisionFlags::Below));
    EXPECT_NEAR(player->transform().position().x, 5, 0.02f);
    // A ray from the player still finds the wall.
    auto back = Physics::Raycast({5, 1, 0}, {-1, 0, 0}, 10);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->collider, wall);
}

TEST_F(IgnoreCollisionTest, APairSurvivesDisableAndGoesWithADestroyedCollider) {
    auto* crate = Crate("Crate", {0, 2, 0});
    auto* other = Box("Other", {5, 2, 0}, {1, 1, 1});
    Physics::IgnoreCollision(*crate, *floor);
    Physics::IgnoreCollision(*crate, *other);
    Physics::IgnoreCollision(*floor, *other);
    // Disabling must not drop the pair: it has to read as ignored again without being set anew.
    crate->SetEnabled(false);
    Step();
    crate->SetEnabled(true);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*crate, *floor));
    EXPECT_EQ(Physics::ignoredPairCount(), 3);

    // Destroys the collider, which takes part in two of the three pairs. The count is read after a
    // step, once the destruction has been carried through.
    engine::Runtime::Get().Destroy(crate);
    Step();
    EXPECT_EQ(Physics::ignoredPairCount(), 1) << "only the pair without the crate is left";
    EXPECT_TRUE(Physics::GetIgnoreCollision(*floor, *other));
}

}  // namespace
