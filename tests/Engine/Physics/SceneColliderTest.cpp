/*
 * Loads a fixture scene by name and checks that its authored colliders and body arrive with their
 * fields, answer rays with the right shapes and then simulate. The scene must be registered and
 * loaded before objects are looked up.
 */
#include "Engine/Core/Assets.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "tests/Engine/Physics/PhysicsTestBase.h"

#include <gtest/gtest.h>

namespace {

class PhysicsSceneTest : public physicstest::PhysicsTest {};

TEST_F(PhysicsSceneTest, AuthoredCollidersAndBodiesLoadAndSimulate) {
    engine::Assets::SetRoot(SHIPWRECK_FIXTURES_DIR);
    engine::Runtime::Get().SetSceneRegistry({{"PhysicsColliders", "Scenes/PhysicsColliders", 0}});
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("PhysicsColliders"));
    // Checked before the lookups, so a loading problem is reported with its log.
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();

    auto* ball = engine::Runtime::Get().Find("Ball");
    ASSERT_NE(ball, nullptr);
    auto* rb = ball->GetComponent<engine::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 3);
    EXPECT_EQ(rb->drag, 0.5f);
    auto* zone = engine::Runtime::Get().Find("Zone")->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->isTrigger);
    EXPECT_EQ(zone->direction, 2);

    // The value comes from the loaded scene's settings.
    EXPECT_EQ(engine::Physics::gravity().y, -5);
    Step();
    EXPECT_EQ(engine::Physics::colliderCount(), 4) << "the disabled box is out of the world";
    EXPECT_EQ(engine::Physics::bodyCount(), 1);

    auto zoneHit = engine::Physics::Raycast({5, 0, -5}, {0, 0, 1}, 10);
    ASSERT_TRUE(zoneHit);
    // The ray starts at z = -5 and meets the capsule's end at z = -2, half its length from the
    // centre. The zone is a trigger, which a default query still reports.
    EXPECT_NEAR(zoneHit->distance, 3, 1e-3) << "capsule along z, 4 long";
    auto rampHit = engine::Physics::Raycast({-5, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(rampHit);
    EXPECT_NEAR(rampHit->point.y, 0.5f, 1e-3);
    // Cut short at y = 0.1, so it ends above whatever lies lower down.
    EXPECT_FALSE(engine::Physics::Raycast({0, 5, 5}, {0, -1, 0}, 4.9f, engine::Physics::AllLayers));

    StepSeconds(3);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
}

}  // namespace
