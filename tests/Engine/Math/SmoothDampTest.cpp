/*
 * Tests the damped approach to a target for floats, 2D and 3D vectors and angles. The velocity is
 * passed by reference and carried from call to call, so a test decides whether it keeps one across
 * frames or resets it. The resetting test compares each step with a formula computed here, while
 * the others check limits: no overshoot, capped speed, finite results and the short way round for
 * angles.
 */
#include "Engine/Math/SmoothDamp.h"

#include "Engine/Math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr float Dt = 0.02f;

double ExpectedShrink(double k) {
    double x = 2.0 / k;
    return 1.0 - (1.0 + x) / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
}

TEST(SmoothDampTest, ResetVelocityShrinksGapByTheClosedForm) {
    EXPECT_NEAR(ExpectedShrink(10), 0.0173, 1e-4);  // about 1.7 % per call at k = 10
    for (double k : {2.0, 5.0, 10.0, 50.0}) {
        float smoothTime = static_cast<float>(k) * Dt;
        // Each of the three gaps starts 10 units long: 0 to 10, the vector (-6, 8), and 10 along
        // y. The scalar and vector overloads must therefore shrink them at the same rate.
        float current = 0.0f, target = 10.0f;
        Vector2 current2{0, 0}, target2{-6, 8};
        Vector3 current3{1, 1, 1}, target3{1, -9, 1};
        for (int call = 0; call < 20; ++call) {
            double shrink = ExpectedShrink(k);

            // A fresh zero velocity in each round makes the ratio of the gaps the same for every
            // call; a carried one would speed the motion up and leave the closed form.
            float velocity = 0.0f;
            float gapBefore = target - current;
            current = SmoothDamp(current, target, velocity, smoothTime, Mathf::Infinity, Dt);
            EXPECT_NEAR((target - current) / gapBefore, 1.0 - shrink, 1e-4) << "k=" << k << " call " << call;

            Vector2 velocity2;
            float gap2 = Distance(current2, target2);
            current2 = SmoothDamp(current2, target2, velocity2, smoothTime, Mathf::Infinity, Dt);
            EXPECT_NEAR(Distance(current2, target2) / gap2, 1.0 - shrink, 1e-4) << "k=" << k;

            Vector3 velocity3;
            float gap3 = Distance(current3, target3);
            current3 = SmoothDamp(current3, target3, velocity3, smoothTime, Mathf::Infinity, Dt);
            EXPECT_NEAR(Distance(current3, target3) / gap3, 1.0 - shrink, 1e-4) << "k=" << k;
        }
    }
}

TEST(SmoothDampTest, ConvergesWithoutOvershootWhenVelocityIsCarried) {
    float current = 0.0f, velocity = 0.0f;
    float previous = current;
    // 300 frames of 0.02 s are 6 s, twenty smooth times of 0.3 s, which is ample to settle within
    // the tolerance.
    for (int frame = 0; frame < 300; ++frame) {
        current = SmoothDamp(current, 5.0f, velocity, 0.3f, Mathf::Infinity, Dt);
        EXPECT_GE(current, previous);
        EXPECT_LE(current, 5.0f);
        previous = current;
    }
    EXPECT_NEAR(current, 5.0f, 1e-3f);
}

TEST(SmoothDampTest, OvershootLandsOnTargetWithZeroVelocity) {
    // At 1000 units per second, a 0.1 s step could carry the value about 100 units against a gap
    // of 1. The result must be the target exactly, with the velocity cleared so that the next call
    // does not fly on.
    float velocity = 1000.0f;
    EXPECT_EQ(SmoothDamp(0.0f, 1.0f, velocity, 0.1f, Mathf::Infinity, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    // The same from above, since the overshoot check depends on the direction of travel.
    velocity = -1000.0f;
    EXPECT_EQ(SmoothDamp(1.0f, 0.0f, velocity, 0.1f, Mathf::Infinity, 0.1f), 0.0f);
    EXPECT_EQ(velocity, 0.0f);

    Vector3 velocity3{0, 0, 1000};
    Vector3 out = SmoothDamp(Vector3::Zero(), Vector3::Forward(), velocity3, 0.1f, Mathf::Infinity, 0.1f);
    EXPECT_TRUE(ExactlyEqual(out, Vector3::Forward()));
    EXPECT_TRUE(ExactlyEqual(velocity3, Vector3::Zero()));
}

TEST(SmoothDampTest, ZeroDeltaLeavesValuesFinite) {
    // Deriving the velocity from the overshoot would divide 0 by 0 here.
    float velocity = 0.0f;
    EXPECT_EQ(SmoothDamp(2.0f, 2.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 2.0f);
    EXPECT_EQ(velocity, 0.0f);
    Vector2 velocity2;
    EXPECT_TRUE(ExactlyEqual(SmoothDamp(Vector2(1, 1), Vector2(1, 1), velocity2, 0.3f, Mathf::Infinity, 0.0f),
                             Vector2(1, 1)));
    EXPECT_TRUE(std::isfinite(velocity2.x) && std::isfinite(velocity2.y));
    // Zero smooth time is raised to the minimum instead of dividing by zero.
    velocity = 0.0f;
    // Finite values are all that is asked here; how far the value gets in this step is left open.
    float out = SmoothDamp(0.0f, 1.0f, velocity, 0.0f, Mathf::Infinity, Dt);
    EXPECT_TRUE(std::isfinite(out));
    EXPECT_TRUE(std::isfinite(velocity));
}

TEST(SmoothDampTest, MaxSpeedLimitsEachStep) {
    const float maxSpeed = 2.0f;
    float current = 0.0f, velocity = 0.0f;
    Vector3 current3, velocity3;
    for (int frame = 0; frame < 200; ++frame) {
        float next = SmoothDamp(current, 100.0f, velocity, 0.5f, maxSpeed, Dt);
        // The cap allows 2 * 0.02 = 0.04 units per call, and the factor 1.001 absorbs float
        // rounding.
        EXPECT_LE(next - current, maxSpeed * Dt * 1.001f);
        current = next;
        Vector3 next3 = SmoothDamp(current3, Vector3(0, 100, 0), velocity3, 0.5f, maxSpeed, Dt);
        EXPECT_LE(Distance(next3, current3), maxSpeed * Dt * 1.001f);
        current3 = next3;
    }
    EXPECT_GT(current, 0.5f * maxSpeed * 200 * Dt);  // it did move at close to full speed
}

TEST(SmoothDampTest, AngleTakesTheShortWayRound) {
    float velocity = 0.0f;
    float angle = 350.0f;
    for (int frame = 0; frame < 200; ++frame) angle = SmoothDampAngle(angle, 10.0f, velocity, 0.2f, Mathf::Infinity, Dt);
    // The angle is not wrapped, so it ends near 370 rather than 10; DeltaAngle compares the two as
    // directions.
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10.0f), 0.0f, 1e-2f);
    EXPECT_GT(angle, 350.0f);  // went up through 360, not down through 180
}

}  // namespace
}  // namespace engine
