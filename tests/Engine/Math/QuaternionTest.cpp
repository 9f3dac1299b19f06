/*
 * Checks rotations: building them from Euler angles, axes and directions, reading them back,
 * blending and comparing. A rotation has two quaternions, q and -q, and many sets of Euler angles,
 * so the tests mostly compare rotated vectors, the angle between rotations, or ==, which is
 * approximate and ignores sign. ExactlyEqual is used where a result must be the very target passed
 * in. Angles are in degrees and are compared through DeltaAngle, which makes 350 and -10 the same.
 */
#include "Engine/Math/Quaternion.h"

#include "Engine/Math/Mathf.h"

#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>

namespace engine {
namespace {

// Compares each component separately, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(QuaternionTest, EulerAxesAreLeftHandedAndAppliedZThenXThenY) {
    // Sine and cosine of 30 degrees: the pitch takes forward (0, 0, 1) to (0, -0.5, 0.866), the
    // yaw takes it to (0.5, 0, 0.866).
    const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2.0f;
    // Positive pitch tilts forward downward, positive yaw turns it right, positive roll turns right to up.
    ExpectNear(Quaternion::Euler(30, 0, 0) * Vector3::Forward(), {0, -s30, c30});
    ExpectNear(Quaternion::Euler(0, 30, 0) * Vector3::Forward(), {s30, 0, c30});
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
    // Order: pitch before yaw leaves a pitched-down forward pointing down; yaw-first would not.
    ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::Forward(), Vector3::Down());
    // Roll before yaw: up rolls to left, then yaw carries left to forward.
    ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::Up(), Vector3::Forward());
}

// Angles as authored, compared modulo 360.
struct EulerCase {
    float x, y, z;
};

// Shows the three angles in gtest's messages instead of the bytes of the struct.
void PrintTo(const EulerCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ", " << c.z << ")"; }

// Each case goes from angles to a quaternion, back to angles, and to a quaternion again; the two
// quaternions are compared first, the angles only where they are unique.
class QuaternionEulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(QuaternionEulerRoundTrip, ReadsBackTheSameRotationInRange) {
    const EulerCase& c = GetParam();
    Quaternion q = Quaternion::Euler(c.x, c.y, c.z);
    Vector3 e = q.EulerAngles();
    // Angles are returned from 0 up to but not including 360, so an authored -10 comes back as
    // 350.
    for (float a : {e.x, e.y, e.z}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
    // The read-back must always rebuild the rotation.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), q), 2e-3f) << e.x << " " << e.y << " " << e.z;
    EXPECT_TRUE(Quaternion::Euler(e) == q);
    // Away from the lock (and with pitch in -90..90) the angles themselves come back.
    if (std::fabs(Mathf::DeltaAngle(0, c.x)) < 89.5f) {
        // Skipped near the lock, where yaw and roll run together, and for pitches beyond a quarter
        // turn: 120, 0, 0 is the same rotation as 60, 180, 180, so the authored numbers need not
        // return.
        EXPECT_NEAR(Mathf::DeltaAngle(c.x, e.x), 0.0f, 1e-3f);
        EXPECT_NEAR(Mathf::DeltaAngle(c.y, e.y), 0.0f, 1e-3f);
        EXPECT_NEAR(Mathf::DeltaAngle(c.z, e.z), 0.0f, 1e-3f);
    }
}

// The pitches close in on 90 from 80 to 89.999 because precision is lost there step by step, not
// only at the lock itself. 89 is still checked angle by angle; from 89.9 on only the rotation is.
INSTANTIATE_TEST_SUITE_P(Angles, QuaternionEulerRoundTrip,
                         ::testing::Values(EulerCase{0, 0, 0}, EulerCase{10, 20, 30}, EulerCase{-10, -20, -30},
                                           EulerCase{45, 135, -60}, EulerCase{0, 359.5f, 0}, EulerCase{0, 0, 180},
                                           EulerCase{80, 200, 10}, EulerCase{89, 30, 40}, EulerCase{89.9f, 30, 40},
                                           EulerCase{89.99f, 30, 40}, EulerCase{89.999f, 123, -77},
                                           EulerCase{90, 30, 40}, EulerCase{-89.9f, 30, 40},
                                           EulerCase{-89.99f, 250, 170}, EulerCase{-90, 30, 40},
                                           EulerCase{270, 10, 0}, EulerCase{120, 0, 0}),
    [](const ::testing::TestParamInfo<EulerCase>& info) {
        // gtest wants unique case names made of letters, digits and underscores, so the angles are
        // passed with the index through CaseName.
        std::ostringstream text;
        text << info.param.x << " " << info.param.y << " " << info.param.z;
        return testhost::CaseName(info.index, text.str());
    });

TEST(QuaternionTest, EulerReadBackOverAGridKeepsAnglesWherePitchIsClearOfTheLock) {
    // The steps are whole numbers that a float holds exactly, so the loop does reach 88. Yaw and
    // roll stop short of 180, which would repeat -180.
    for (float x = -88.0f; x <= 88.0f; x += 22.0f) {
        for (float y = -180.0f; y < 180.0f; y += 45.0f) {
            for (float z = -180.0f; z < 180.0f; z += 60.0f) {
                Vector3 e = Quaternion::Euler(x, y, z).EulerAngles();
                EXPECT_NEAR(Mathf::DeltaAngle(x, e.x), 0.0f, 1e-3f) << x << " " << y << " " << z;
                EXPECT_NEAR(Mathf::DeltaAngle(y, e.y), 0.0f, 1e-3f) << x << " " << y << " " << z;
                EXPECT_NEAR(Mathf::DeltaAngle(z, e.z), 0.0f, 1e-3f) << x << " " << y << " " << z;
            }
        }
    }
}

TEST(QuaternionTest, EulerAtExactLockPutsTheTurnInYaw) {
    // Pitch +90: only yaw - roll is defined.
    Vector3 down = Quaternion::Euler(90, 50, 20).EulerAngles();
    // At the lock the whole turn goes into yaw and roll is exactly 0: 50 - 20 = 30.
    EXPECT_NEAR(down.x, 90.0f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(30, down.y), 0.0f, 1e-3f);
    EXPECT_EQ(down.z, 0.0f);
    // Pitch -90: yaw + roll.
    Vector3 up = Quaternion::Euler(-90, 50, 20).EulerAngles();
    // -90 is read back as 270, and here the turns add up: 50 + 20 = 70.
    EXPECT_NEAR(up.x, 270.0f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(70, up.y), 0.0f, 1e-3f);
    EXPECT_EQ(up.z, 0.0f);
}

TEST(QuaternionTest, FromToRotationTurnsFromOntoTo) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite directions are the hard cases: their cross product is zero, so any perpendicular
    // axis has to serve. Equal directions must give no turn.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right()}, {Vector3::Forward(), Vector3::Back()},
        {Vector3::Up(), Vector3::Down()},       {Vector3::Right(), Vector3::Left()},
        {Vector3::Up(), {1, 1, 0}},             {{1, 2, 3}, {1, 2, 3}},
        {{0.3f, -2, 5}, {-4, 0.1f, 0.2f}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        ExpectNear(q * c.from.Normalized(), c.to.Normalized());
        // Turning by exactly the angle between the vectors proves it is the shortest rotation,
        // with no extra roll around the target.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Angle(c.from, c.to), 1e-3f);
    }
    // A zero vector has no direction, so the result is no rotation.
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()) == Quaternion::Identity());
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpInPlane) {
    // Includes directions almost straight down and almost straight back, where building the axes
    // or choosing the largest quaternion component is most delicate.
    const Vector3 forwards[] = {Vector3::Forward(), Vector3::Back(),  Vector3::Right(), Vector3::Left(),
                                {1, 1, 1},          {-2, 0.5f, -3}, {0, -1, -0.01f}, {0.001f, 0, -1}};
    for (Vector3 f : forwards) {
        Quaternion q = Quaternion::LookRotation(f);
        ExpectNear(q * Vector3::Forward(), f.Normalized());
        // Right stays horizontal, up stays on the upper side.
        EXPECT_NEAR((q * Vector3::Right()).y, 0.0f, 1e-5f);
        // Together with the level right vector, this rules out an upside-down result that still
        // looks the right way.
        EXPECT_GE((q * Vector3::Up()).y, 0.0f);
        EXPECT_NEAR(Dot(q, q), 1.0f, 1e-5f);
    }
    // The given up is perpendicular to forward here, so it is met exactly.
    Quaternion tilted = Quaternion::LookRotation(Vector3::Forward(), Vector3::Right());
    ExpectNear(tilted * Vector3::Up(), Vector3::Right());
    // Up parallel to forward: still looks the right way.
    ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up());
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Zero()) == Quaternion::Identity());
}

TEST(QuaternionTest, SlerpIsConstantSpeedOnTheShortPath) {
    Quaternion a = Quaternion::Identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 0.5f) == Quaternion::Euler(0, 45, 0));
    for (float t : {0.1f, 0.25f, 0.7f}) {
        // The angle must grow in step with t: t = 0.1 gives 9 degrees. A normalised linear blend
        // would give only about 8.3.
        EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, t)), 90.0f * t, 1e-2f);
    }
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b);
    EXPECT_TRUE(Quaternion::Slerp(a, b, -1.0f) == a);
    EXPECT_TRUE(Quaternion::SlerpUnclamped(a, b, 2.0f) == Quaternion::Euler(0, 180, 0));
    // The same rotation written with opposite sign still interpolates the short way.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(Quaternion::Slerp(a, negB, 0.5f) == Quaternion::Euler(0, 45, 0));
    // Nearly equal ends.
    Quaternion c = Quaternion::Euler(0, 0.001f, 0);
    EXPECT_TRUE(Quaternion::Slerp(a, c, 0.5f) == Quaternion::Euler(0, 0.0005f, 0));
}

TEST(QuaternionTest, LerpIsNormalisedAndClamped) {
    Quaternion a = Quaternion::Identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
    // A straight blend of two unit quaternions is shorter than 1 in the middle, so the result must
    // be scaled back to unit length. The unclamped form below has to do the same outside 0..1.
    EXPECT_NEAR(Dot(mid, mid), 1.0f, 1e-6f);
    EXPECT_TRUE(mid == Quaternion::Euler(0, 45, 0));  // symmetric, so the midpoint matches slerp
    EXPECT_TRUE(Quaternion::Lerp(a, b, 5.0f) == b);
    EXPECT_NEAR(Dot(Quaternion::LerpUnclamped(a, b, 1.5f), Quaternion::LerpUnclamped(a, b, 1.5f)), 1.0f, 1e-6f);
}

TEST(QuaternionTest, RotateTowardsStepsByAtMostMaxDegrees) {
    Quaternion from = Quaternion::Identity();
    Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 10.0f)), 10.0f, 1e-3f);
    // When the step covers the remaining angle the target itself is returned, bit for bit, so
    // repeated steps end instead of creeping. Equal ends leave an angle of zero, which must not be
    // divided by.
    EXPECT_TRUE(ExactlyEqual(Quaternion::RotateTowards(from, to, 90.0f), to));
    EXPECT_TRUE(ExactlyEqual(Quaternion::RotateTowards(from, to, 500.0f), to));
    EXPECT_TRUE(ExactlyEqual(Quaternion::RotateTowards(to, to, 1.0f), to));
}

TEST(QuaternionTest, AngleInverseAndAngleAxis) {
    // Small angles stay precise.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0.01f, 0, 0)), 0.01f, 1e-4f);
    // Measured across zero: from 10 to 350 is 20 degrees, not 340.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f, 1e-3f);

    Quaternion q = Quaternion::Euler(20, -70, 135);
    EXPECT_TRUE(q * q.Inverse() == Quaternion::Identity());
    Vector3 v{1, 2, 3};
    ExpectNear(q.Inverse() * (q * v), v);
    // A quaternion of length 2 needs its inverse divided by the squared length, 4. Merely negating
    // x, y and z would give w = 4 here, not 1.
    Quaternion doubled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    Quaternion product = doubled * doubled.Inverse();
    EXPECT_NEAR(product.w, 1.0f, 1e-5f);

    float degrees = 0;
    Vector3 axis;
    // The axis may have any length: (0, 3, 4) has length 5 and reads back as (0, 0.6, 0.8).
    Quaternion::AngleAxis(72, Vector3(0, 3, 4)).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 72.0f, 1e-3f);
    ExpectNear(axis, {0, 0.6f, 0.8f});
    // No turn has no particular axis, so only the angle is checked.
    Quaternion::Identity().ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_TRUE(Quaternion::AngleAxis(30, Vector3::Zero()) == Quaternion::Identity());
}

TEST(QuaternionTest, EqualityIsApproximateAndSignBlind) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    // The tolerance lies between 0.01 and 1 degree of roll. Code that must notice smaller changes
    // has to use ExactlyEqual, which tells these two apart.
    EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.01f));
    EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
    EXPECT_FALSE(ExactlyEqual(q, Quaternion::Euler(10, 20, 30.01f)));
}

}  // namespace
}  // namespace engine
