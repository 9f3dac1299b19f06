/*
 * Checks the scalar helpers: wrapping, angles in degrees, clamped and unclamped blending, stepping
 * towards a target, sign and approximate equality. Most cases sit on a boundary, such as the end
 * of a range, half a turn, equal ends or zero, because that is where such functions tend to
 * differ.
 */
#include "Engine/Math/Mathf.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

// One call of a two-argument function. The name is there only for the failure message, since a
// function pointer prints nothing useful.
struct ScalarCase {
    const char* name;
    float (*fn)(float, float);
    float a, b, expected;
};

TEST(MathfTest, WrappingAndAngleFunctions) {
    // Repeat excludes its upper end (3 of 3 gives 0) and wraps negatives upwards (-1 gives 2).
    // PingPong turns back at the length: 4 of 3 is 3 - 1 = 2. DeltaAngle lies above -180 and up to
    // 180, so half a turn is +180 in both directions and -181 becomes 179. The last case makes
    // sure a tiny negative difference does not come out as almost 360.
    const ScalarCase cases[] = {
        {"Repeat", Mathf::Repeat, 7.5f, 3, 1.5f},
        {"Repeat", Mathf::Repeat, -1, 3, 2},
        {"Repeat", Mathf::Repeat, 3, 3, 0},
        {"PingPong", Mathf::PingPong, 1, 3, 1},
        {"PingPong", Mathf::PingPong, 4, 3, 2},
        {"PingPong", Mathf::PingPong, 6, 3, 0},
        {"PingPong", Mathf::PingPong, -1, 3, 1},
        {"DeltaAngle", Mathf::DeltaAngle, 10, 350, -20},
        {"DeltaAngle", Mathf::DeltaAngle, 350, 10, 20},
        {"DeltaAngle", Mathf::DeltaAngle, 0, 180, 180},
        {"DeltaAngle", Mathf::DeltaAngle, 180, 0, 180},
        {"DeltaAngle", Mathf::DeltaAngle, 0, 540, 180},
        {"DeltaAngle", Mathf::DeltaAngle, 0, -181, 179},
        {"DeltaAngle", Mathf::DeltaAngle, 720, 30, 30},
        {"DeltaAngle", Mathf::DeltaAngle, 0, -1e-6f, -1e-6f},
    };
    for (const ScalarCase& c : cases) {
        EXPECT_NEAR(c.fn(c.a, c.b), c.expected, 1e-5f) << c.name << "(" << c.a << ", " << c.b << ")";
    }
}

TEST(MathfTest, AngleInterpolationTakesTheShortWay) {
    // The result is start plus part of the signed difference and is not wrapped: 350 + 20 * 0.5 =
    // 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 2.0f), -10.0f);  // clamped
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
    // A step of 50 is more than the 20 degrees left, so the target is returned as given, 10 and
    // not 370. That lets a caller compare with its target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f);  // lands on the given target
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10, 350, 5), 5.0f);
}

TEST(MathfTest, ClampLerpAndStepping) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 10), 0);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 3.0f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 3.0f), 8.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 10), 1.0f);
    // Equal ends have no defined fraction; the rule is to return 0.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 2), 0.0f);  // no division by zero
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 1), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625, times 10. Values of t beyond 1 are
    // clamped, so 7 gives the end.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 7), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 1, 0.25f), 0.25f);
    EXPECT_EQ(Mathf::MoveTowards(0, -1, 0.25f), -0.25f);
    // 0.9 + 0.25 would overshoot, so the step stops exactly on the target.
    EXPECT_EQ(Mathf::MoveTowards(0.9f, 1, 0.25f), 1.0f);
}

TEST(MathfTest, SignCountsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero and so counts as positive. There is no tolerance: even
    // -1e-30 gives -1.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(MathfTest, ApproximatelyUsesRelativeToleranceAndDenormalFloor) {
    struct Case {
        float a, b;
        bool expected;
    };
    const float denormMin = std::numeric_limits<float>::denorm_min();
    // The tolerance grows with the larger value: around 1e6 a gap of 0.5 passes and 2 fails, while
    // around 1 a gap of 1e-5 already fails. Near zero a fixed floor of eight times the smallest
    // float takes over, and the comparison is strict, so 7 passes and 8 does not.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true},
        {1.0f, 1.00001f, false},
        {1000.0f, 1000.0001f, true},
        {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false},
        {0.0f, 0.0f, true},
        {0.0f, 7 * denormMin, true},
        {0.0f, 8 * denormMin, false},
        // With the machine epsilon as the floor this would pass.
        {0.0f, 1e-10f, false},
        {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
}

}  // namespace
}  // namespace engine
