/*
 * Checks colour parsing, formatting, blending and the conversion between float and byte channels.
 * The parameterised suite feeds one text per case to the parser and compares the result as bytes;
 * the plain tests cover output, a round trip through text and back, and arithmetic. Float channels
 * may leave 0..1 during arithmetic and are clamped only when turned into bytes or text.
 */
#include "Engine/Math/Color.h"

#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine {
namespace {

// One text with its outcome. For a failing text the expected colour is all zeros, alpha included.
struct ParseCase {
    const char* text;
    bool ok;
    Color32 expected;
};

// gtest finds this by argument lookup and uses it to show the text in a failure message instead of
// the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ColorParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ColorParseTest, ParsesHexAndNamesOrFailsToTransparentBlack) {
    const ParseCase& c = GetParam();
    ColorParseResult result = ParseHtmlColor(c.text);
    EXPECT_EQ(result.ok, c.ok) << '"' << c.text << '"';
    EXPECT_EQ(Color32(result.color), c.expected) << '"' << c.text << '"';
    // The byte comparison above would round a tiny leftover channel to 0, so failures are also
    // compared exactly as floats.
    if (!c.ok) {
        EXPECT_TRUE(ExactlyEqual(result.color, Color(0, 0, 0, 0)));
    }
}

// Three or four digits are doubled: "#F80C" is FF 88 00 CC, or 255, 136, 0, 204. Without alpha
// digits, alpha is 255. Names ignore case, "green" is half-bright while "lime" is full, and
// darkblue has blue 160, not the 139 of CSS. Other digit counts fail, as do non-hex characters at
// a valid length, such as the space in "#FF 000", a missing '#', outer spaces and names that
// merely start with a known one.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColorParseTest,
    ::testing::Values(
        ParseCase{"#FF8000", true, {255, 128, 0, 255}}, ParseCase{"#ff8000cc", true, {255, 128, 0, 204}},
        ParseCase{"#F80", true, {255, 136, 0, 255}}, ParseCase{"#f80C", true, {255, 136, 0, 204}},
        ParseCase{"#aBcDeF01", true, {171, 205, 239, 1}}, ParseCase{"#000", true, {0, 0, 0, 255}},
        ParseCase{"red", true, {255, 0, 0, 255}}, ParseCase{"Gray", true, {128, 128, 128, 255}},
        ParseCase{"grey", true, {128, 128, 128, 255}}, ParseCase{"darkblue", true, {0, 0, 160, 255}},
        ParseCase{"lightblue", true, {173, 216, 230, 255}}, ParseCase{"orange", true, {255, 165, 0, 255}},
        ParseCase{"brown", true, {165, 42, 42, 255}}, ParseCase{"green", true, {0, 128, 0, 255}},
        ParseCase{"lime", true, {0, 255, 0, 255}}, ParseCase{"silver", true, {192, 192, 192, 255}},
        ParseCase{"magenta", true, {255, 0, 255, 255}}, ParseCase{"aqua", true, {0, 255, 255, 255}},
        ParseCase{"navy", true, {0, 0, 128, 255}}, ParseCase{"teal", true, {0, 128, 128, 255}},
        // Failures.
        ParseCase{"", false, {0, 0, 0, 0}}, ParseCase{"#", false, {0, 0, 0, 0}},
        ParseCase{"#12", false, {0, 0, 0, 0}}, ParseCase{"#12345", false, {0, 0, 0, 0}},
        ParseCase{"#1234567", false, {0, 0, 0, 0}}, ParseCase{"#FF0000FF00", false, {0, 0, 0, 0}},
        ParseCase{"#GG0000", false, {0, 0, 0, 0}}, ParseCase{"#FF 000", false, {0, 0, 0, 0}},
        ParseCase{"FF0000", false, {0, 0, 0, 0}}, ParseCase{" red", false, {0, 0, 0, 0}},
        ParseCase{"reddish", false, {0, 0, 0, 0}}, ParseCase{"pink", false, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return testhost::CaseName(info.index, *info.param.text ? info.param.text : "empty"); });

TEST(ColorTest, FormatsUpperCaseClampedThenRounded) {
    struct Case {
        Color color;
        const char* expected;
    };
    // Channels are scaled by 255 and written in the order red, green, blue, alpha: 0.8 gives 204
    // (CC), 0.1 gives 25.5 and so 26 (1A), 0.2 gives 51 (33).
    const Case cases[] = {
        {{1, 0.5f, 0, 1}, "#FF8000FF"},        // 127.5 ties to even: 128
        {{2, -1, 0.5f, 1.5f}, "#FF0080FF"},    // out-of-range channels are clamped first
        {{0, 0, 0, 0}, "#00000000"},
        {{0.8f, 0.4f, 0.1f, 0.2f}, "#CC661A33"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToHtmlString(c.color), c.expected);
}

TEST(ColorTest, FormatAndParseRoundTripEveryByte) {
    // The counter is an int because a byte would wrap at 255 and never end the loop. Red, green
    // and blue each pass through all 256 values; alpha covers 0 to 127.
    for (int v = 0; v < 256; ++v) {
        auto b = static_cast<std::uint8_t>(v);
        Color32 original(b, static_cast<std::uint8_t>(255 - v), b, static_cast<std::uint8_t>(v / 2));
        ColorParseResult parsed = ParseHtmlColor(ToHtmlString(Color(original)));
        ASSERT_TRUE(parsed.ok);
        EXPECT_EQ(Color32(parsed.color), original) << v;
    }
}

TEST(ColorTest, LerpGreyAndConversions) {
    Color a{0, 0, 0, 0}, b{1, 0.5f, 0.25f, 1};
    EXPECT_TRUE(Lerp(a, b, 0.5f) == Color(0.5f, 0.25f, 0.125f, 0.5f));
    // Lerp limits t to 0..1, so 3 returns the end colour. LerpUnclamped carries on past it: t = 2
    // doubles b, since a is all zeros.
    EXPECT_TRUE(Lerp(a, b, 3.0f) == b);
    EXPECT_TRUE(LerpUnclamped(a, b, 2.0f) == Color(2, 1, 0.5f, 2));
    EXPECT_FLOAT_EQ(Color::White().Grayscale(), 1.0f);
    // Grey is a weighted sum. Red 0.299 and green 0.587 leave 0.114 for blue, since white must
    // come to 1.
    EXPECT_FLOAT_EQ(Color(1, 0, 0).Grayscale(), 0.299f);
    EXPECT_FLOAT_EQ(Color(0, 1, 0).Grayscale(), 0.587f);
    // The three-argument constructor keeps values above 1 and sets alpha to 1.
    EXPECT_EQ(Color(3, 2, 1).a, 1.0f);
    EXPECT_EQ(Color32(Color(1.2f, -0.3f, 0.5f, 1)), Color32(255, 0, 128, 255));
    EXPECT_TRUE(Color(Color32(255, 0, 51, 255)) == Color(1, 0, 0.2f, 1));
}

}  // namespace
}  // namespace engine
