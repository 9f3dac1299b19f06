/*
 * Checks the motion an Animator takes from a clip's root velocity and turn speed: how it moves the
 * object, when it leaves the object alone and how the motion fades in. Each test steps a two-state
 * controller that starts in "Still" and crosses to "Walk" once the bool "Walking" is set. The
 * frame that takes an instant transition brings no motion yet, so distances are counted from the
 * one after it. Eight frames of 0.125 s make a second.
 */
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/IAnimatorMove.h"
#include "Engine/Core/Transform.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

using Controller = engine::AnimatorController;
using engine::Quaternion;
using engine::Vector3;

// Takes the root motion itself, as a creature driven by an agent does.
class MoveProbe : public engine::Component, public engine::IAnimatorMove {
public:
    // Has to be set before the first Step, since OnAnimatorMove uses it without a check.
    engine::Animator* animator = nullptr;
    int calls = 0;
    Vector3 lastDelta;
    Vector3 lastRoot;
    Quaternion lastRootRotation;
    void OnAnimatorMove() override {
        ++calls;
        lastDelta = animator->deltaPosition();
        lastRoot = animator->rootPosition();
        lastRootRotation = animator->rootRotation();
    }
};

class RootMotionTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        frameDelta = 0.125f;
    }
    // "Still" (no motion) and "Walk" (its clip moves and turns), switched by the bool "Walking".
    std::shared_ptr<Controller> Walker(Vector3 velocity, float turn, float fade = 0) {
        auto walk = std::make_shared<engine::AnimationClip>();
        walk->length = 1;
        walk->rootVelocity = velocity;
        walk->rootTurnSpeed = turn;
        auto c = std::make_shared<Controller>();
        Controller::Parameter p;
        p.name = "Walking";
        p.type = "Bool";
        c->parameters = {p};
        Controller::Layer base;
        base.name = "Base";
        Controller::State still;
        still.name = "Still";
        still.length = 1;
        still.loop = true;
        Controller::Transition go;
        go.to = "Walk";
        // Seconds of blending; with 0 the switch is complete on the frame it fires.
        go.duration = fade;
        Controller::Condition when;
        when.parameter = "Walking";
        go.conditions = {when};
        still.transitions = {go};
        Controller::State moving;
        moving.name = "Walk";
        // Root motion comes from the clip, so "Still", which has none, yields no movement.
        moving.clip = walk;
        moving.length = 1;
        moving.loop = true;
        base.states = {still, moving};
        c->layers = {base};
        EXPECT_TRUE(c->Resolve());
        return c;
    }
    engine::Animator* Animated(std::shared_ptr<Controller> c, float yaw) {
        engine::GameObject* o = Spawn("Zombie");
        o->transform().SetEulerAngles({0, yaw, 0});
        auto* a = o->AddComponent<engine::Animator>();
        a->controller = std::move(c);
        return a;
    }
};

TEST_F(RootMotionTest, WithoutACallbackTheStateMovesTheTransformAlongItsFacing) {
    // Two units a second along local z become 2 on world x after eight moving frames, 0.25 in
    // each.
    engine::Animator* a = Animated(Walker({0, 0, 2}, 0), 90);
    Step(1);
    EXPECT_TRUE(engine::ExactlyEqual(a->transform().position(), Vector3()));
    a->SetBool("Walking", true);
    Step(1);  // the transition fires; motion starts with the next evaluation
    Step(8);  // one second
    EXPECT_NEAR(a->transform().position().x, 2.0f, 1e-3f) << "local forward turned to world +x";
    EXPECT_NEAR(a->transform().position().z, 0.0f, 1e-3f);
    EXPECT_NEAR(a->deltaPosition().x, 2.0f * frameDelta, 1e-4f);
}

TEST_F(RootMotionTest, TurnSpeedTurnsAboutUpAndApplyRootMotionOffLeavesTheTransform) {
    engine::Animator* a = Animated(Walker({0, 0, 0}, 45), 0);
    a->SetBool("Walking", true);
    Step(1);
    Step(16);  // two seconds at 45 degrees a second
    EXPECT_NEAR(a->transform().eulerAngles().y, 90.0f, 0.1f);
    a->applyRootMotion = false;
    // With applyRootMotion off the animator still measures 45 * 0.125 = 5.625 degrees a frame, but
    // the heading stays at 90.
    Step(8);
    EXPECT_NEAR(a->transform().eulerAngles().y, 90.0f, 0.1f);
    EXPECT_NEAR(engine::Quaternion::Angle(a->deltaRotation(), Quaternion::Identity()), 45.0f * frameDelta, 0.01f)
        << "the deltas are still measured";
}

TEST_F(RootMotionTest, AnAnimatorMoveCallbackGetsTheMotionInsteadOfTheTransform) {
    engine::Animator* a = Animated(Walker({0, 0, 4}, 90), 0);
    auto* probe = a->gameObject().AddComponent<MoveProbe>();
    probe->animator = a;
    a->SetBool("Walking", true);
    // The first callback comes on the frame of the transition, without motion. The second brings 4
    // * 0.125 = 0.5 forward and a turn of 90 * 0.125 = 11.25 degrees.
    Step(2);
    EXPECT_EQ(probe->calls, 2) << "once per evaluation";
    EXPECT_TRUE(engine::ExactlyEqual(a->transform().position(), Vector3())) << "the animator leaves the transform alone";
    EXPECT_NEAR(probe->lastDelta.z, 4.0f * frameDelta, 1e-4f);
    // The root position is the transform plus this frame's delta. It does not add up over frames
    // while nobody moves the transform.
    EXPECT_TRUE(engine::ExactlyEqual(probe->lastRoot, a->transform().position() + probe->lastDelta));
    EXPECT_NEAR(probe->lastRootRotation.EulerAngles().y, 90.0f * frameDelta, 0.01f);
}

TEST_F(RootMotionTest, MotionBlendsInThroughATransition) {
    engine::Animator* a = Animated(Walker({0, 0, 2}, 0, 1.0f), 0);
    a->SetBool("Walking", true);
    Step(1);  // the one-second transition begins
    Step(4);  // half way through it
    const float halfWay = a->deltaPosition().z;
    EXPECT_GT(halfWay, 0.0f);
    // The test does not fix the blend curve: half way through, it accepts anything between 0 and
    // three quarters of the full 0.25, that is 0.1875.
    EXPECT_LT(halfWay, 2.0f * frameDelta * 0.75f);
    // Twelve frames make 1.5 s, well past the one-second blend.
    Step(8);
    EXPECT_NEAR(a->deltaPosition().z, 2.0f * frameDelta, 1e-4f) << "the whole motion once the transition is over";
}

}  // namespace
