/*
 * Moves colliders indirectly, through a parent's transform or an animation curve, and checks that
 * the simulation and ray queries find them at the resulting world pose. One case parents a resting
 * body to a box that slides a little before each step, then releases it. The other plays a clip on
 * a hinge whose child carries the collider, casting rays before and after.
 */
#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "tests/Engine/Physics/PhysicsTestBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Vector3;

class MovingParentTest : public physicstest::PhysicsTest {};

// A drawer slides by transform writes; a dynamic body made its child is carried along, resting.
TEST_F(MovingParentTest, ABodyParentedUnderASlidingDrawerRidesWithIt) {
    auto* drawer = Box("Drawer", {0, 0, 0}, {1, 0.1f, 1});
    auto* crate = Box("Crate", {0, 0.1f, 0}, {0.2f, 0.1f, 0.2f})->gameObject().AddComponent<engine::Rigidbody>();
    StepSeconds(0.5);
    crate->gameObject().SetParent(&drawer->gameObject(), true);
    for (int i = 0; i < 50; ++i) {
        // Fifty writes of -0.01 add up to the -0.5 expected below. A step follows each one, so the
        // body is simulated while its parent moves rather than after a single jump.
        drawer->transform().Translate({0, 0, -0.01f}, true);
        Step();
    }
    StepSeconds(0.2);
    EXPECT_NEAR(crate->transform().position().z, -0.5f, 0.02f);
    EXPECT_NEAR(crate->transform().position().y, 0.1f, 0.03f) << "it lies in the drawer, not through it";

    crate->gameObject().SetParent(nullptr, true);
    // Were the crate still attached, this would carry it back to z = 0.
    drawer->transform().Translate({0, 0, 0.5f}, true);
    StepSeconds(0.2);
    EXPECT_NEAR(crate->transform().position().z, -0.5f, 0.05f) << "taken out, it stays";
}

// A door leaf swung by a clip's rotation curve: rays meet its collider where the leaf now is.
TEST_F(MovingParentTest, AClipsRotationCurveSwingsTheDoorsCollider) {
    engine::GameObject* hinge = Spawn("Hinge");
    hinge->transform().SetPosition({0, 1, 3});
    auto* leaf = Box("Leaf", {0, 0, 0}, {1, 2, 0.1f});
    leaf->gameObject().SetParent(hinge, false);
    // Half the leaf's width of 1, so the hinge sits on its edge and the closed leaf spans x = 0 to
    // 1.
    leaf->transform().SetLocalPosition({0.5f, 0, 0});
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->length = 1;
    clip->wrapMode = engine::WrapMode::ClampForever;
    clip->localEulerAngles = {{0, {0, 0, 0}}, {1, {0, -90, 0}}};
    auto* animation = hinge->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    animation->AddClip(clip, "open");
    Step();
    auto closed = engine::Physics::Raycast({0.5f, 1, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->collider, leaf);

    ASSERT_TRUE(animation->Play("open"));
    // Longer than the 1 s clip, so the clamped last key is what gets read: -90 degrees, reported
    // as 270. The leaf's centre has then swung from (0.5, 1, 3) to (0, 1, 3.5), where the second
    // ray looks for it.
    StepSeconds(1.2);
    EXPECT_NEAR(hinge->transform().localEulerAngles().y, 270, 1e-2);
    EXPECT_FALSE(engine::Physics::Raycast({0.5f, 1, 0}, {0, 0, 1}, 10)) << "the leaf swung out of the doorway";
    auto open = engine::Physics::Raycast({-1, 1, 3.5f}, {1, 0, 0}, 10);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->collider, leaf);
}

}  // namespace
