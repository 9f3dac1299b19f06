/*
 * Tests the arithmetic of the 2D, 3D and 4D vectors: normalizing, comparing, angles, stepping,
 * interpolation and projection. Operator == on vectors is approximate, and EXPECT_EQ goes through
 * it, so most expected values tolerate rounding. Where a result must match to the bit, as when a
 * step lands on its target, the tests call ExactlyEqual instead.
 */
#include "Engine/Math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(VectorTest, NormalizedIsZeroAtOrBelowMinimumLength) {
    struct Case {
        Vector3 v;
        Vector3 expected;
    };
    // The limit is inclusive: a length of 1e-5 still gives zero, while 2e-5 gives a full unit
    // vector. Callers can therefore get a zero vector back from tiny input.
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{0, 0, 1e-5f}, Vector3::Zero()},
        {{0, 0, 2e-5f}, {0, 0, 1}},
        {{0, 0, 0}, Vector3::Zero()},
        {{-7, 0, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.Normalized(), c.expected) << c.v.x << "," << c.v.y << "," << c.v.z;
        // The free function has to agree with the member for the same input.
        EXPECT_EQ(Normalized(c.v), c.expected);
    }
    EXPECT_EQ(Vector2(0, 1e-5f).Normalized(), Vector2::Zero());
    EXPECT_EQ(Vector2(0, -3).Normalized(), Vector2(0, -1));
    EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).Normalized(), Vector4::Zero());
}

TEST(VectorTest, EqualityIsApproximateAndExactFormTellsApart) {
    Vector3 a{1, 2, 3};
    Vector3 nearby{1, 2, 3 + 5e-6f};  // squared difference ~2.5e-11
    // Here the squared difference is about 1e-6, far more than the 2.5e-11 of the nearby vector,
    // so the two cases lie on either side of the tolerance.
    Vector3 far{1, 2, 3.001f};
    EXPECT_TRUE(a == nearby);
    EXPECT_FALSE(ExactlyEqual(a, nearby));
    EXPECT_TRUE(ExactlyEqual(a, Vector3{1, 2, 3}));
    EXPECT_FALSE(a == far);
    EXPECT_TRUE(a != far);
    EXPECT_TRUE(Vector2(1, 1) == Vector2(1, 1 + 5e-6f));
    EXPECT_FALSE(ExactlyEqual(Vector2(1, 1), Vector2(1, 1 + 5e-6f)));
}

TEST(VectorTest, AnglesInDegrees) {
    struct Case {
        Vector3 from, to;
        float angle;
    };
    // This is 0.01 degrees in radians, about 1.745e-4. Its cosine is 1 - 1.5e-8, which rounds to
    // 1.0f, so an acos would report an angle of 0.
    const float tiny = 0.01f * 3.14159265f / 180.0f;
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right(), 90},
        {Vector3::Forward(), Vector3::Forward() * 5, 0},
        {Vector3::Forward(), Vector3::Back(), 180},
        {{1, 0, 0}, {1, 1, 0}, 45},
        {Vector3::Zero(), Vector3::Right(), 0},
        {Vector3::Right(), Vector3::Zero(), 0},
        // Nearly parallel: an acos of the dot product cannot resolve this.
        {{1, 0, 0}, {std::cos(tiny), std::sin(tiny), 0}, 0.01f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Angle(c.from, c.to), c.angle, 1e-4f) << c.angle;
    }
    EXPECT_NEAR(Angle(Vector2(1, 0), Vector2(-1, 1)), 135.0f, 1e-4f);
    // A zero vector has no direction, and the agreed answer is 0 rather than NaN.
    EXPECT_EQ(Angle(Vector2(0, 0), Vector2(1, 0)), 0.0f);
}

TEST(VectorTest, SignedAngleFollowsAxisAndLeftHandedTurns) {
    // Turning forward towards right about up is a positive (rightward) yaw.
    EXPECT_NEAR(SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
    // Swapping the two vectors flips the sign, and so does turning the axis over in the next
    // check.
    EXPECT_NEAR(SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Up()), -90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Down()), -90.0f, 1e-4f);
    // In 2D there is no axis; turning from +x towards +y counts as positive.
    EXPECT_NEAR(SignedAngle(Vector2(1, 0), Vector2(0, 1)), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(Vector2(1, 0), Vector2(0, -1)), -90.0f, 1e-4f);
}

TEST(VectorTest, MoveTowardsStepsAndLandsExactly) {
    Vector3 from{0, 0, 0}, to{3, 4, 0};
    // The distance is 5, so a step of 1 covers a fifth of (3, 4, 0).
    EXPECT_EQ(MoveTowards(from, to, 1.0f), Vector3(0.6f, 0.8f, 0));
    // A step equal to the distance must return the target itself, not a sum that may differ in the
    // last bit.
    EXPECT_TRUE(ExactlyEqual(MoveTowards(from, to, 5.0f), to));
    EXPECT_TRUE(ExactlyEqual(MoveTowards(from, to, 100.0f), to));
    // With no gap left there is no direction to divide out, so this case must not yield NaN.
    EXPECT_TRUE(ExactlyEqual(MoveTowards(to, to, 1.0f), to));
    // A negative step moves away.
    EXPECT_EQ(MoveTowards(from, to, -1.0f), Vector3(-0.6f, -0.8f, 0));
    EXPECT_EQ(MoveTowards(Vector2(0, 0), Vector2(0, 2), 0.5f), Vector2(0, 0.5f));
}

TEST(VectorTest, LerpClampsUnlessUnclamped) {
    Vector3 a{0, 0, 0}, b{10, -10, 2};
    EXPECT_EQ(Lerp(a, b, 0.25f), Vector3(2.5f, -2.5f, 0.5f));
    // The factor 2 is clamped to 1 and -1 to 0, which gives the end points; the unclamped form
    // extrapolates instead.
    EXPECT_EQ(Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Lerp(a, b, -1.0f), a);
    EXPECT_EQ(LerpUnclamped(a, b, 2.0f), Vector3(20, -20, 4));
    EXPECT_EQ(LerpUnclamped(a, b, -1.0f), Vector3(-10, 10, -2));
    EXPECT_EQ(Lerp(Vector2(0, 0), Vector2(4, 4), 3.0f), Vector2(4, 4));
}

TEST(VectorTest, ReflectProjectAndClamp) {
    EXPECT_EQ(Reflect(Vector3(1, -1, 0), Vector3::Up()), Vector3(1, 1, 0));
    EXPECT_EQ(Reflect(Vector2(1, -2), Vector2(0, 1)), Vector2(1, 2));
    // The vector projected onto need not have unit length: the dot product 8 over the squared
    // length 4 gives 2, times (0, 2, 0) is (0, 4, 0).
    EXPECT_EQ(Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0));
    EXPECT_EQ(Project(Vector3(3, 4, 5), Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(ProjectOnPlane(Vector3(3, 4, 5), Vector3::Up() * 7), Vector3(3, 0, 5));
    // The length 5 is halved to 2.5 with the direction kept; a vector already within the limit
    // comes back unchanged.
    EXPECT_EQ(ClampMagnitude(Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2.0f, 0));
    EXPECT_EQ(ClampMagnitude(Vector3(3, 4, 0), 10.0f), Vector3(3, 4, 0));
    EXPECT_EQ(ClampMagnitude(Vector2(0, -4), 1.0f), Vector2(0, -1));
}

TEST(VectorTest, ComponentWiseScaleMinMax) {
    Vector3 a{1, -2, 3}, b{-4, 5, 3};
    EXPECT_EQ(Scale(a, b), Vector3(-4, -10, 9));
    EXPECT_EQ(Min(a, b), Vector3(-4, -2, 3));
    EXPECT_EQ(Max(a, b), Vector3(1, 5, 3));
    EXPECT_EQ(Min(Vector2(1, 5), Vector2(2, -5)), Vector2(1, -5));
    EXPECT_EQ(Max(Vector4(1, 2, 3, 4), Vector4(4, 3, 2, 1)), Vector4(4, 3, 3, 4));
    EXPECT_FLOAT_EQ(Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
    EXPECT_FLOAT_EQ(Dot(Vector4(1, 2, 3, 4), Vector4(1, 1, 1, 1)), 10.0f);
    // The order of the operands fixes the handedness; swapping them would give the opposite
    // vector.
    EXPECT_EQ(Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
}

}  // namespace
}  // namespace engine
