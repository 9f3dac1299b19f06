/*
 * Checks the float to integer conversions and the rounding of doubles to a number of decimal
 * digits. The float tests run tables through Round and the four int conversions, covering ties,
 * negative values and input that does not fit an int. RoundHalfEven has its own parameterized
 * suite, because its result must follow the exact binary value of the input and not its printed
 * form.
 */
#include "Engine/Math/Rounding.h"

#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>

namespace engine {
namespace {

TEST(RoundingTest, FloatTiesGoToEven) {
    struct Case {
        float value, expected;
    };
    // Some entries defeat the shortcut of adding 0.5 and flooring. 0.49999997f + 0.5f rounds to
    // 1.0f and would give 1, and 8388609 is past 2^23, where floats have no fraction and the
    // addition would land on 8388610.
    const Case cases[] = {
        {42.5f, 42}, {43.5f, 44}, {0.5f, 0},     {1.5f, 2},     {2.5f, 2},       {-0.5f, 0},
        {-1.5f, -2}, {-2.5f, -2}, {2.49f, 2},    {2.51f, 3},    {-2.51f, -3},    {0.49999997f, 0},
        {7.0f, 7},   {-7.0f, -7}, {8388609.0f, 8388609.0f},    {1e20f, 1e20f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.value), c.expected) << c.value;
        // 1e20 does not fit an int, so the cast of the expected value would be undefined; large
        // values are checked through Round alone.
        if (std::fabs(c.expected) < 1e9f) {
            EXPECT_EQ(RoundToInt(c.value), static_cast<int>(c.expected)) << c.value;
        }
    }
}

TEST(RoundingTest, DirectionalConversionsAreSeparate) {
    struct Case {
        float value;
        int trunc, floor, ceil, round;
    };
    // Negative fractions tell the four apart: -1.5 truncates to -1, floors to -2, has ceiling -1
    // and rounds to the even -2.
    const Case cases[] = {
        {1.5f, 1, 1, 2, 2},
        {-1.5f, -1, -2, -1, -2},
        {2.7f, 2, 2, 3, 3},
        {-2.7f, -2, -3, -2, -3},
        {3.0f, 3, 3, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncToInt(c.value), c.trunc) << c.value;
        EXPECT_EQ(FloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(CeilToInt(c.value), c.ceil) << c.value;
        EXPECT_EQ(RoundToInt(c.value), c.round) << c.value;
    }
}

TEST(RoundingTest, IntConversionsSaturateInsteadOfOverflowing) {
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One function pointer type covers the four conversions, so they must keep the same signature
    // and the same answers for out-of-range input and NaN.
    for (int (*fn)(float) : {RoundToInt, TruncToInt, FloorToInt, CeilToInt}) {
        EXPECT_EQ(fn(3e9f), Max);
        EXPECT_EQ(fn(-3e9f), Min);
        EXPECT_EQ(fn(inf), Max);
        EXPECT_EQ(fn(-inf), Min);
        EXPECT_EQ(fn(nan), 0);
        // This is exactly the smallest int and is representable as a float, so the lower limit
        // itself must convert without being treated as an error.
        EXPECT_EQ(fn(-2147483648.0f), Min);
    }
}

struct RoundCase {
    double value;
    int digits;
    double expected;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing parameter, so it
// has to stay in the namespace of RoundCase.
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.value << " to " << c.digits; }

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, DecidesOnTheExactDecimalValue) {
    const RoundCase& c = GetParam();
    // The comparison allows 4 units in the last place, far finer than the gap between two
    // candidate results such as 0.1 and 0.2.
    EXPECT_DOUBLE_EQ(RoundHalfEven(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
}

INSTANTIATE_TEST_SUITE_P(
    Ties, RoundHalfEvenTest,
    ::testing::Values(
        // Exact binary ties go to even.
        RoundCase{0.125, 2, 0.12}, RoundCase{0.375, 2, 0.38}, RoundCase{-0.125, 2, -0.12}, RoundCase{42.5, 0, 42.0},
        RoundCase{43.5, 0, 44.0}, RoundCase{0.5, 0, 0.0}, RoundCase{2.5, 0, 2.0}, RoundCase{0.0625, 3, 0.062},
        // Decimal "ties" that are not ties in binary: 0.15 is 0.1499999…, 0.025 is 0.0250000…1.
        // Scaling by 10^digits first would round these the other way.
        RoundCase{0.15, 1, 0.1}, RoundCase{0.45, 1, 0.5}, RoundCase{0.025, 2, 0.03}, RoundCase{2.675, 2, 2.67},
        RoundCase{1.005, 2, 1.0},
        // Ordinary values.
        RoundCase{12345.6789, 3, 12345.679}, RoundCase{0.95, 0, 1.0}, RoundCase{-7.25, 1, -7.2},
        RoundCase{0.3, 1, 0.3}, RoundCase{1e17, 2, 1e17}, RoundCase{123.0, 5, 123.0},
        // Digits outside 0..15 are clamped.
        RoundCase{0.125, -3, 0.0}, RoundCase{0.125, 40, 0.125}),
    [](const ::testing::TestParamInfo<RoundCase>& info) {
        // The index goes into the name together with the text, which keeps apart cases whose
        // values print alike.
        std::ostringstream text;
        text << info.param.value << " to " << info.param.digits;
        return testhost::CaseName(info.index, text.str());
    });

TEST(RoundingTest, RoundHalfEvenPassesNonFiniteThrough) {
    // NaN compares unequal to everything, itself included, so it needs isnan where infinity can
    // use plain equality.
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::infinity(), 2), std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace engine
