#include "Engine/Core/Assets.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/ConeTwistJoint.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "tests/Engine/Physics/PhysicsTestBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::Vector3;

// The two-bone ragdoll of the fixture scene: a hip body with a thigh body nested under it,
// joined at the thigh's top with a 40° swing cone.
class ConeTwistJointTest : public physicstest::PhysicsTest {
protected:
    void Load() {
        engine::Assets::SetRoot(SHIPWRECK_FIXTURES_DIR);
        engine::Runtime::Get().SetSceneRegistry({{"PhysicsRagdoll", "Scenes/PhysicsRagdoll", 0}});
        ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("PhysicsRagdoll"));
        ASSERT_TRUE(logs.Errors().empty()) << logs.Dump();
        hips = engine::Runtime::Get().Find("Hips");
        thigh = engine::Runtime::Get().Find("Thigh");
        ASSERT_TRUE(hips && thigh);
        joint = thigh->GetComponent<engine::ConeTwistJoint>();
        ASSERT_NE(joint, nullptr);
        ASSERT_EQ(joint->connectedBody.Get(), hips->GetComponent<engine::Rigidbody>());
        hipAnchor = hips->transform().InverseTransformPoint(thigh->transform().TransformPoint(joint->anchor));
    }

    // How far the joint's two halves have come apart.
    float Gap() const {
        return (thigh->transform().TransformPoint(joint->anchor) - hips->transform().TransformPoint(hipAnchor)).Magnitude();
    }
    // The thigh's twist axis against the hip's, degrees (both point down at rest).
    float Swing() const {
        Vector3 a = thigh->transform().rotation() * Vector3{0, -1, 0};
        Vector3 b = hips->transform().rotation() * Vector3{0, -1, 0};
        float c = std::clamp(engine::Dot(a, b), -1.0f, 1.0f);
        return std::acos(c) * 180.0f / 3.14159265f;
    }

    // Steps `seconds`, tracking the worst gap and swing seen.
    void Track(double seconds) {
        int frames = static_cast<int>(seconds / frameDelta);
        for (int i = 0; i < frames; ++i) {
            Step();
            maxGap = std::max(maxGap, Gap());
            maxSwing = std::max(maxSwing, Swing());
        }
    }

    engine::GameObject* hips = nullptr;
    engine::GameObject* thigh = nullptr;
    engine::ConeTwistJoint* joint = nullptr;
    Vector3 hipAnchor;
    float maxGap = 0;
    float maxSwing = 0;
};

TEST_F(ConeTwistJointTest, RagdollFromSceneFallsWithItsBonesJoinedWithinTheSwingLimit) {
    Load();
    auto* thighBody = thigh->GetComponent<engine::Rigidbody>();
    Step();
    EXPECT_TRUE(joint->isActive());
    // A hard sideways kick at the thigh's foot tries to fold it up past the cone.
    thighBody->AddForceAtPosition({4, 0, 0}, thigh->transform().TransformPoint({0, -0.3f, 0}),
                                  engine::ForceMode::VelocityChange);
    Track(3);

    EXPECT_LT(hips->transform().position().y, 0.6f) << "the ragdoll fell";
    EXPECT_GT(hips->transform().position().y, 0.0f) << "and lies on the ground";
    EXPECT_LT(maxGap, 0.05f) << "the bones stayed joined";
    EXPECT_GT(maxSwing, 20.0f) << "the kick did swing the thigh";
    EXPECT_LT(maxSwing, 40.0f + 6.0f) << "within the swing cone";
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(ConeTwistJointTest, KinematicBonesHoldUntilSwitchedThenFallJoined) {
    Load();
    auto* hipBody = hips->GetComponent<engine::Rigidbody>();
    auto* thighBody = thigh->GetComponent<engine::Rigidbody>();
    hipBody->isKinematic = thighBody->isKinematic = true;
    StepSeconds(0.5);
    EXPECT_FALSE(joint->isActive()) << "nothing to hold between two kinematic bones";
    EXPECT_NEAR(hips->transform().position().y, 3, 1e-5);

    thighBody->isKinematic = false;
    Step();
    EXPECT_TRUE(joint->isActive()) << "one dynamic side is enough";
    EXPECT_NEAR(hips->transform().position().y, 3, 1e-5) << "the kinematic hip holds the thigh up";
    EXPECT_LT(Gap(), 0.02f);

    hipBody->isKinematic = false;
    Track(3);
    EXPECT_LT(hips->transform().position().y, 1.0f) << "from 3 m up to standing on the thigh or lying down";
    EXPECT_LT(maxGap, 0.05f) << "rebuilding the bodies kept the joint";
    EXPECT_LT(maxSwing, 46.0f);
}

TEST_F(ConeTwistJointTest, AJointWithoutItsBodiesTakesNoPart) {
    Load();
    thigh->GetComponent<engine::Rigidbody>()->SetEnabled(false);
    Step();
    EXPECT_FALSE(joint->isActive());
    thigh->GetComponent<engine::Rigidbody>()->SetEnabled(true);
    engine::Destroy(hips->GetComponent<engine::Rigidbody>());
    Step();
    EXPECT_FALSE(joint->isActive()) << "a destroyed connected body reads as none, not as the world";
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Bodies are simulated in registration order; a parent bone registered after its child (here
// by switching it off and on) must still be placed first, or the child would be dragged twice.
TEST_F(ConeTwistJointTest, ABoneRegisteredBeforeItsParentStaysJoined) {
    Load();
    auto* hipBody = hips->GetComponent<engine::Rigidbody>();
    hipBody->SetEnabled(false);
    hipBody->SetEnabled(true);
    Track(1.5);
    EXPECT_LT(hips->transform().position().y, 1.0f);
    EXPECT_LT(maxGap, 0.05f);
    EXPECT_NEAR(thigh->GetComponent<engine::Rigidbody>()->velocity().y, 0, 0.5f) << "at rest, not drifting";
}

TEST_F(ConeTwistJointTest, PartsSwitchedToTriggersInPlayFallThroughTheGroundStillJoined) {
    Load();
    StepSeconds(0.2);
    for (auto* o : {hips, thigh}) o->GetComponent<engine::Collider>()->isTrigger = true;
    Track(1.5);
    EXPECT_LT(hips->transform().position().y, -1.0f) << "triggers take no contacts";
    EXPECT_LT(maxGap, 0.05f);
    EXPECT_TRUE(joint->isActive());
}

}  // namespace
