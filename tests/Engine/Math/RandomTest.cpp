/*
 * Pins down the engine's random generator: its exact bit sequence, its seeding, the half-open
 * integer range, the closed float range and the circle and sphere samplers. The tests draw from
 * local Random objects with fixed seeds, so a failure repeats from run to run. GlobalRandom() is
 * shared state, so the test that touches it seeds it before use and again afterwards.
 */
#include "Engine/Math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>

namespace engine {
namespace {

TEST(RandomTest, IsPcg32WithTheFixedDefaultSeed) {
    // Reference output of PCG32 for seed 42, stream 54.
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    Random random;
    for (std::uint32_t e : expected) EXPECT_EQ(random.NextUInt(), e);
}

TEST(RandomTest, SameSeedSameSequenceAndReseedRestarts) {
    // The other two generators differ from a in one thing each, the seed or the stream number, so
    // either one alone must change the sequence.
    Random a(1234), b(1234), other(1235), otherStream(1234, 7);
    std::uint32_t first = a.NextUInt();
    EXPECT_EQ(first, b.NextUInt());
    EXPECT_NE(first, other.NextUInt());
    EXPECT_NE(first, otherStream.NextUInt());
    // Both generators have drawn once by now and stay in step; an extra draw on one side would
    // break the comparison.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    a.Seed(1234);
    EXPECT_EQ(a.NextUInt(), first);
}

TEST(RandomTest, InstancesAreIndependentOfTheGlobalGenerator) {
    EXPECT_EQ(&GlobalRandom(), &GlobalRandom());
    GlobalRandom().Seed(Random::DefaultSeed);
    Random service;
    // If instances shared state, these ten draws would push the global generator past its first
    // value and the comparison below would fail.
    for (int i = 0; i < 10; ++i) service.NextUInt();
    Random reference;
    EXPECT_EQ(GlobalRandom().NextUInt(), reference.NextUInt());
    // The global generator outlives this test, so the draw above is undone by seeding again.
    GlobalRandom().Seed(Random::DefaultSeed);
}

TEST(RandomTest, IntRangeIsHalfOpenAndGivesMinWhenEmpty) {
    Random random;
    struct Case {
        int min, max;
    };
    for (Case c : {Case{5, 5}, Case{5, 3}, Case{INT_MAX, INT_MIN}}) {
        for (int i = 0; i < 5; ++i) EXPECT_EQ(random.Range(c.min, c.max), c.min);
    }
    for (int i = 0; i < 100; ++i) EXPECT_EQ(random.Range(-3, -2), -3);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        int v = random.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The values -2, -1, 0, 1 and 2 must all turn up while 3 stays out, which makes five.
    EXPECT_EQ(seen.size(), 5u);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 100; ++i) {
        int v = random.Range(INT_MIN, INT_MAX);  // the widest range must not overflow
        ASSERT_LT(v, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    Random random;
    bool sawZero = false, sawOne = false;
    // Each end has a chance of 2^-24 per draw; this seed reaches both well within the cap.
    for (int i = 0; i < (1 << 27) && !(sawZero && sawOne); ++i) {
        float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sawZero |= v == 0.0f;
        sawOne |= v == 1.0f;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 1000; ++i) {
        float v = random.Range(-1.0f, 3.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 3.0f);
        float reversed = random.Range(3.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 3.0f);
        // The span of 6e38 is beyond the largest float, about 3.4e38, so taking max minus min in
        // float would give infinity.
        float wide = random.Range(-3e38f, 3e38f);  // no overflow to infinity
        ASSERT_TRUE(wide >= -3e38f && wide <= 3e38f);
    }
}

TEST(RandomTest, CircleAndSphereSamples) {
    Random random;
    Vector3 sumOn, sumIn;
    float maxInside = 0.0f;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        Vector2 c = random.InsideUnitCircle();
        ASSERT_LE(c.Magnitude(), 1.0f + 1e-6f);
        Vector3 in = random.InsideUnitSphere();
        ASSERT_LE(in.Magnitude(), 1.0f + 1e-6f);
        maxInside = std::max(maxInside, in.Magnitude());
        Vector3 on = random.OnUnitSphere();
        ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-5f);
        sumOn += on;
        sumIn += in;
    }
    // Centred: no side preferred.
    EXPECT_LT((sumOn / n).Magnitude(), 0.03f);
    // The mean of 20000 unbiased samples from the unit ball typically has a length below 0.01, so
    // 0.03 leaves room for chance but not for a lean to one side.
    EXPECT_LT((sumIn / n).Magnitude(), 0.03f);
    // With samples spread evenly over the volume, 1 - 0.99^3, about 3 %, lie beyond radius 0.99,
    // so roughly 600 of 20000 should pass it.
    EXPECT_GT(maxInside, 0.99f);
}

}  // namespace
}  // namespace engine
