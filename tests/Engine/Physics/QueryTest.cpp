/*
 * Checks what rays, sweeps, line tests, overlaps and per-collider point queries report against
 * small scenes with hand-computed geometry. Most cases place a few shapes on an axis, query at
 * once and compare the hit with the nearest surface. No simulation step is taken here, so
 * transform writes, field edits and newly added colliders must reach the next query on their own.
 */
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "tests/Engine/Physics/PhysicsTestBase.h"

#include <gtest/gtest.h>

namespace {

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Vector3;

class PhysicsQueryTest : public physicstest::PhysicsTest {};

// Compares each component separately, so the tolerance is per axis and not a distance.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(PhysicsQueryTest, RayHitsNearestColliderWithPointNormalAndDistance) {
    // Created before the near box, so creation order cannot pass for nearest-first order.
    Box("Far", {0, 0, 10}, {2, 2, 2});
    auto* nearBox = Box("Near", {0, 0, 5}, {2, 2, 2});
    auto* sphereObj = Spawn("Ball");
    sphereObj->transform().SetPosition({5, 0, 0});
    sphereObj->AddComponent<engine::SphereCollider>()->radius = 1;

    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, nearBox);
    EXPECT_EQ(hit->gameObject, &nearBox->gameObject());
    EXPECT_EQ(hit->rigidbody, nullptr);
    // The centre at 5 less half the depth of 2 puts the near face at z = 4; the normal points back
    // at the ray's origin.
    ExpectNear(hit->point, {0, 0, 4});
    ExpectNear(hit->normal, {0, 0, -1});
    EXPECT_NEAR(hit->distance, 4, 1e-3);

    auto ball = Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100);
    ASSERT_TRUE(ball);
    ExpectNear(ball->point, {4, 0, 0});
    ExpectNear(ball->normal, {-1, 0, 0});

    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.9f)) << "beyond max distance";

    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
    // The ball at x = 5 is off this line, so two hits remain, sorted by distance. The far box's
    // face is at 10 - 1 = 9.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject->name(), "Near");
    EXPECT_EQ(all[1].gameObject->name(), "Far");
    EXPECT_NEAR(all[1].distance, 9, 1e-3);
}

TEST_F(PhysicsQueryTest, LayerMaskAndTriggerOptionFilter) {
    Box("Trigger", {0, 0, 3}, {2, 2, 2}, 0, true);
    Box("OnLayer9", {0, 0, 6}, {2, 2, 2}, 9);
    Box("Wall", {0, 0, 9}, {2, 2, 2}, 0);

    // The boxes' near faces lie at z = 2, 5 and 8 along one ray, so each row shows which box is
    // the first to survive both filters. Clearing bit 9 and ignoring triggers leaves only the
    // wall; a mask with bit 9 alone skips the trigger because that one is on layer 0; bit 31
    // matches none of them. A null name means no hit.
    struct Case {
        uint32_t mask;
        QueryTriggerInteraction triggers;
        const char* expected;
    } cases[] = {
        {Physics::AllLayers, QueryTriggerInteraction::UseGlobal, "Trigger"},
        {Physics::AllLayers, QueryTriggerInteraction::Collide, "Trigger"},
        {Physics::AllLayers, QueryTriggerInteraction::Ignore, "OnLayer9"},
        {~(1u << 9), QueryTriggerInteraction::Ignore, "Wall"},
        {1u << 9, QueryTriggerInteraction::UseGlobal, "OnLayer9"},
        {1u << 31, QueryTriggerInteraction::UseGlobal, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << std::hex << c.mask << " triggers " << int(c.triggers));
        auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->gameObject->name(), c.expected);
    }
}

TEST_F(PhysicsQueryTest, QueriesIgnoreCollidersContainingTheirOrigin) {
    // A camera ray from inside the player's capsule must see past it.
    auto* player = Spawn("Player");
    player->AddComponent<engine::CapsuleCollider>();
    Box("Wall", {0, 0, 5}, {4, 4, 1});

    auto hit = Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Wall");
    // The wall is 1 thick, so its near face is at 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3);

    auto sweep = Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, 100);
    ASSERT_TRUE(sweep);
    EXPECT_EQ(sweep->gameObject->name(), "Wall");
    // A sweep's distance is how far the sphere's centre travels: it stops one radius short of the
    // face, at 4.5 - 0.25 = 4.25.
    EXPECT_NEAR(sweep->distance, 4.25f, 1e-2);
    ExpectNear(sweep->normal, {0, 0, -1}, 1e-2f);

    // Looking up from inside the capsule finds nothing at all.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 100));
}

TEST_F(PhysicsQueryTest, LinecastIsBlockedByObstacleBetweenPoints) {
    auto* target = Box("Target", {0, 0, 10}, {1, 1, 1});
    // The line ends at the target's centre, so it crosses the face at z = 9.5 first.
    auto hit = Physics::Linecast({0, 0, 0}, {0, 0, 10});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, target);

    auto* wall = Box("Wall", {0, 0, 5}, {4, 4, 0.2f});
    hit = Physics::Linecast({0, 0, 0}, {0, 0, 10});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall) << "a transform write or new collider is seen by the next query";

    // No step runs between this write and the query, which must pick the new position up by
    // itself.
    wall->gameObject().transform().SetPosition({10, 0, 5});
    hit = Physics::Linecast({0, 0, 0}, {0, 0, 10});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, target) << "moved away in the same frame";

    // Put back in the way first, so that only the disabling can explain why the line gets past it.
    wall->gameObject().transform().SetPosition({0, 0, 5});
    wall->SetEnabled(false);
    EXPECT_EQ(Physics::Linecast({0, 0, 0}, {0, 0, 10})->collider, target) << "disabled collider";

    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 3})) << "ends before anything";
}

TEST_F(PhysicsQueryTest, FieldChangesTakeEffectInTheSameFrame) {
    auto* box = Box("Box", {0, 0, 5}, {1, 1, 1});
    // Half of the size 1 in front of the centre: 5 - 0.5 = 4.5.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 4.5f, 1e-3);
    box->size = {1, 1, 3};
    // A depth of 3 brings the face to 5 - 1.5 = 3.5.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 3.5f, 1e-3);
    box->gameObject().transform().SetLocalScale({1, 1, 2});
    // Scale multiplies size: 3 times 2 is 6 deep, so the face is at 5 - 3 = 2.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 2.0f, 1e-3);
    box->isTrigger = true;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
}

TEST_F(PhysicsQueryTest, OverlapSphereAndCheckSphereUseExactShapes) {
    Box("A", {0, 0, 0}, {1, 1, 1});
    Box("B", {3, 0, 0}, {1, 1, 1}, 4);
    auto* s = Spawn("S");
    s->transform().SetPosition({0, 0, 3});
    s->AddComponent<engine::SphereCollider>()->radius = 0.5f;

    // A ends at x = 0.5 and B begins at x = 2.5, both 1.0 from the query's centre, so a radius of
    // 1.05 just reaches each. S is more than 2 away.
    auto found = Physics::OverlapSphere({1.5f, 0, 0}, 1.05f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject().name(), "A") << "creation order";
    EXPECT_EQ(found[1]->gameObject().name(), "B");
    // Clearing bit 4 drops B and leaves A.
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 1.05f, ~(1u << 4)).size(), 1u);
    // The box corner region: inside the query's bounding box but out of the sphere.
    EXPECT_FALSE(Physics::CheckSphere({1.3f, 1.3f, 0}, 1.0f));
    // The ball S begins at z = 2.5. A reach of 2.1 + 0.35 = 2.45 falls short of it, and 2.2 + 0.35
    // = 2.55 overlaps.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 2.1f}, 0.35f));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 2.2f}, 0.35f));
}

TEST_F(PhysicsQueryTest, MeshColliderHitsFrontFacesAndReadablesWork) {
    auto* floor = Spawn("Floor");
    auto* mesh = floor->AddComponent<engine::MeshCollider>();
    // The index order decides which side is the front: the edges from vertex 0 to 1 and from 0 to
    // 2 have a cross product along +y, so the quad faces up and the ray from above meets it.
    // Reversed indices would turn it face down.
    mesh->SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
    EXPECT_TRUE(mesh->isMesh());
    auto hit = Physics::Raycast({1, 3, 1}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mesh);
    ExpectNear(hit->point, {1, 0, 1});
    EXPECT_GT(hit->normal.y, 0.99f);
    // The point drops to the plane at y = 0, and its z of 9 is held at the edge, 5.
    ExpectNear(mesh->ClosestPoint({2, 4, 9}), {2, 0, 5});
    // A mesh is a surface without volume, so even a point lying on it is not contained.
    EXPECT_FALSE(mesh->ContainsPoint({0, 0, 0}));

    auto* box = Box("Box", {10, 0, 0}, {2, 2, 2});
    box->gameObject().transform().SetEulerAngles({0, 45, 0});
    engine::Bounds b = box->bounds();
    // World bounds enclose the turned box: each half edge of 1 adds cos 45 or sin 45 degrees,
    // giving sqrt(2), about 1.414.
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-3);
    EXPECT_FALSE(box->ContainsPoint({11.5f, 0, 0}));
    EXPECT_TRUE(box->ContainsPoint({11.3f, 0, 0})) << "the rotated corner reaches x = 10 + sqrt(2)";
    EXPECT_TRUE(box->ContainsPoint({10.5f, 0.9f, 0}));
    // A turn about y leaves the height alone, so the top stays at y = 1.
    ExpectNear(box->ClosestPoint({10, 5, 0}), {10, 1, 0});
}

TEST_F(PhysicsQueryTest, BadMeshIsLoggedAndTakesNoPart) {
    auto* o = Spawn("Broken");
    auto* mesh = o->AddComponent<engine::MeshCollider>();
    // With two vertices the valid indices are 0 and 1, so the 7 spoils the only triangle and no
    // surface remains to be hit.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
    EXPECT_FALSE(Physics::Raycast({0.2f, 1, 0}, {0, -1, 0}, 10));
    EXPECT_TRUE(logs.Contains("no usable triangles")) << logs.Dump();
    EXPECT_TRUE(logs.Contains("bad indices"));
    logs.Clear();
}

}  // namespace
