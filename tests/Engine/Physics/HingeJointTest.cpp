/*
 * Hangs a door on a hinge and checks, by stepping the simulation, how motor, limits, connected
 * body and kinematic state act on it. The tests change fields of `hinge` or `door`, step so that
 * the change takes effect, and then compare the joint's own angle with `Yaw`, which is read
 * independently from the transform. `Gap` measures how far the anchor has strayed from the place
 * where it should be.
 */
#include "Engine/Physics/HingeJoint.h"

#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/Rigidbody.h"
#include "tests/Engine/Physics/PhysicsTestBase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector3;

// A weightless door 1 m wide, hinged on its left edge about the world's up axis.
class HingeJointTest : public physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The door's centre is half its width from x 0, so the local anchor at x -0.5 lands on (0,
        // 1, 0), the point that the `Gap` checks start from.
        door = Box("Door", {0.5f, 1, 0}, {1, 2, 0.1f})->gameObject().AddComponent<engine::Rigidbody>();
        // With no gravity and no angular drag, only the motor, the limits and the pushes of a test
        // change the door's motion.
        door->useGravity = false;
        door->angularDrag = 0;
        hinge = door->gameObject().AddComponent<engine::HingeJoint>();
        hinge->anchor = {-0.5f, 0, 0};
        hinge->axis = {0, 1, 0};
    }
    // The door's own turn about up, degrees, right hand positive.
    float Yaw() const {
        // A right-handed turn by t about up takes (1, 0, 0) to (cos t, 0, -sin t), hence the
        // negated z. The result wraps at 180 degrees, so compare it with the joint's angle only
        // within half a turn.
        Vector3 x = door->transform().rotation() * Vector3{1, 0, 0};
        return std::atan2(-x.z, x.x) * 180.0f / 3.14159265f;
    }
    // How far the hinge edge has left its place.
    float Gap(Vector3 expected) const {
        return (door->transform().TransformPoint(hinge->anchor) - expected).Magnitude();
    }
    void Drive(float degreesPerSecond, float force = 100) {
        hinge->useMotor = true;
        hinge->motorTargetVelocity = degreesPerSecond;
        hinge->motorForce = force;
    }
    engine::Rigidbody* door = nullptr;
    engine::HingeJoint* hinge = nullptr;
};

TEST_F(HingeJointTest, TheMotorTurnsItAboutTheAxisAndTheAngleReadsTheTurn) {
    ASSERT_TRUE(hinge->isActive());
    EXPECT_NEAR(hinge->angle(), 0, 0.1f);
    Drive(90);
    StepSeconds(0.5);
    EXPECT_NEAR(hinge->angle(), 45, 3);
    EXPECT_NEAR(hinge->angle(), Yaw(), 0.5f);
    EXPECT_LT(Gap({0, 1, 0}), 0.01f);

    // A hard knock on the far edge (the door spins at some 40 rad/s) does not break it: the
    // solver's drift at that spin stays within centimetres.
    hinge->useMotor = false;
    // The door has already turned by about 45 degrees, so the far edge has to be looked up through
    // the transform.
    door->AddForceAtPosition({0, 0, 20}, door->transform().TransformPoint({0.5f, 0, 0}), engine::ForceMode::Impulse);
    StepSeconds(0.5);
    EXPECT_LT(Gap({0, 1, 0}), 0.1f);
    EXPECT_TRUE(hinge->isActive());
}

TEST_F(HingeJointTest, LimitsHoldItAndALimitLoweredInPlayAppliesAtTheNextStep) {
    hinge->useLimits = true;
    hinge->minLimit = -10;
    hinge->maxLimit = 60;
    Drive(180);
    StepSeconds(1);
    EXPECT_NEAR(hinge->angle(), 60, 3);

    // The motor still drives at +180 degrees per second, so the limit has to win against it to
    // bring the door back from 60 to 30.
    hinge->maxLimit = 30;
    StepSeconds(0.5);
    EXPECT_NEAR(hinge->angle(), 30, 3) << "the lowered limit pushes it back";
    EXPECT_NEAR(hinge->angle(), Yaw(), 0.5f) << "the rest pose did not move";

    hinge->minLimit = -80;
    Drive(-180);
    StepSeconds(1.5);
    EXPECT_NEAR(hinge->angle(), -80, 3);

    hinge->useLimits = false;
    // From -80 the motor covers about 90 degrees more in this time, well past the old limit.
    StepSeconds(0.5);
    EXPECT_LT(hinge->angle(), -100) << "free again";
}

TEST_F(HingeJointTest, AConnectedBodyCarriesTheHingeAndItGoesWhenTheJointIsDisabled) {
    auto* frame = Box("Frame", {-0.6f, 1, 0}, {0.1f, 2, 0.1f})->gameObject().AddComponent<engine::Rigidbody>();
    frame->isKinematic = true;
    hinge->connectedBody = frame;
    Step();
    ASSERT_TRUE(hinge->isActive());
    // 50 steps of 0.02 m move the frame 1 m along z, so the hinge edge belongs at (0, 1, 1)
    // afterwards.
    for (int i = 0; i < 50; ++i) {
        frame->transform().Translate({0, 0, 0.02f}, false);
        Step();
    }
    EXPECT_LT(Gap({0, 1, 1}), 0.05f) << "the door went along with its frame";

    hinge->SetEnabled(false);
    EXPECT_FALSE(hinge->isActive());
    // At 1 m/s a free door is about 0.5 m away after half a second, clearly over the 0.3 m asked
    // for.
    door->SetVelocity({1, 0, 0});
    StepSeconds(0.5);
    EXPECT_GT(Gap({0, 1, 1}), 0.3f) << "nothing holds it any more";
}

TEST_F(HingeJointTest, AKinematicOwnBodyTakesNoPart) {
    door->isKinematic = true;
    Step();
    EXPECT_FALSE(hinge->isActive());
    EXPECT_EQ(hinge->angle(), 0);
    door->isKinematic = false;
    Step();
    EXPECT_TRUE(hinge->isActive());
}

}  // namespace
