/*
 * Checks the two-dimensional noise by sampling it: its range and spread, its smoothness, its fixed
 * values and its behaviour on extreme input. The function is treated as pure, so the tests need no
 * seed or setup.
 */
#include "Engine/Math/Perlin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(PerlinTest, StaysInUnitRangeAndVaries) {
    // The limits start at the wrong ends so that the samples replace them.
    float lo = 1.0f, hi = 0.0f;
    // A double, so that rounding does not pile up over some 30,000 samples and shift the mean.
    double sum = 0;
    int count = 0;
    // The uneven steps keep the samples spread within the cells. Whole-number steps would hit only
    // lattice points, where the noise is 0.5.
    for (float x = -20.0f; x < 20.0f; x += 0.173f) {
        for (float y = -20.0f; y < 20.0f; y += 0.311f) {
            float n = PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
            sum += n;
            ++count;
        }
    }
    // Without these bounds a function that always returned 0.5 would pass the range and mean
    // checks.
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    EXPECT_NEAR(sum / count, 0.5, 0.05);
}

TEST(PerlinTest, IsSmoothAndHalfOnLatticePoints) {
    for (float t = 0.05f; t < 10.0f; t += 0.37f) {
        // A step of 0.001 may change the value by less than 0.005. A jump at a cell border would
        // break this, on either axis.
        EXPECT_LT(std::fabs(PerlinNoise(t + 1e-3f, t) - PerlinNoise(t, t)), 5e-3f) << t;
        EXPECT_LT(std::fabs(PerlinNoise(t, t + 1e-3f) - PerlinNoise(t, t)), 5e-3f) << t;
    }
    for (float p : {-3.0f, 0.0f, 1.0f, 7.0f}) EXPECT_FLOAT_EQ(PerlinNoise(p, 2.0f), 0.5f);
}

TEST(PerlinTest, IsDeterministicAndPinned) {
    // Pinned so that a change of the noise (which moves the camera sway) shows up as a diff.
    EXPECT_EQ(PerlinNoise(0.3f, 0.0f), PerlinNoise(0.3f, 0.0f));
    // Swapping the arguments must change the result; the noise is not mirrored about the diagonal.
    EXPECT_NE(PerlinNoise(0.3f, 0.0f), PerlinNoise(0.0f, 0.3f));
    EXPECT_NEAR(PerlinNoise(0.3f, 0.0f), 0.625538f, 1e-6f);
    EXPECT_NEAR(PerlinNoise(0.0f, 0.7f), 0.431540f, 1e-6f);
    EXPECT_NEAR(PerlinNoise(12.25f, -4.5f), 0.717651f, 1e-6f);
}

TEST(PerlinTest, ExtremeInputsGiveAValue) {
    const float inf = std::numeric_limits<float>::infinity();
    // NaN and infinity have no cell or fraction, so they give the middle value instead of
    // spreading NaN to the caller.
    EXPECT_EQ(PerlinNoise(std::numeric_limits<float>::quiet_NaN(), 0), 0.5f);
    EXPECT_EQ(PerlinNoise(inf, -inf), 0.5f);
    // These are finite but beyond the 32-bit integer range, where a plain cast of the cell index
    // would be undefined. Only the output range is promised here.
    for (float big : {3e9f, -3e9f, 1e30f, -3.4e38f}) {
        float n = PerlinNoise(big, 0.5f);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
    }
}

}  // namespace
}  // namespace engine
