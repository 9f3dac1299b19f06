/*
 * Fixes the text forms of numbers, dates, booleans, Base64, letter case and regex escapes, which
 * must not depend on the device's locale. Several tests go both ways, from value to text and back,
 * and malformed texts must give no value instead of a partial one. One helper gathers the checks
 * that a locale could upset and is run while a comma-decimal locale is in force.
 */
#include "Engine/Storage/NumberText.h"

#include "tests/Engine/Storage/CommaLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <locale>
// GCC 12 reports a false maybe-uninitialized inside <regex> at -O1 with sanitizers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <sstream>

namespace {

using engine::NumberText;
using namespace std::chrono;

TEST(NumberText, FormatsShortestRoundTripAndFixedDecimals) {
    EXPECT_EQ(NumberText::Format(1.5), "1.5");
    // Formatted as a float. Widened to double first, the same value would need 0.10000000149011612
    // to read back exactly.
    EXPECT_EQ(NumberText::Format(0.1f), "0.1");
    EXPECT_EQ(NumberText::Format(100.0), "100");
    EXPECT_EQ(NumberText::Format(-0.25), "-0.25");
    EXPECT_EQ(NumberText::Format(1e20), "1e+20");
    EXPECT_EQ(NumberText::Format(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(NumberText::Format(-std::numeric_limits<float>::infinity()), "-Infinity");
    EXPECT_EQ(NumberText::Format(std::int64_t{-9000000000}), "-9000000000");
    EXPECT_EQ(NumberText::FormatFixed(3.14159, 2), "3.14");
    EXPECT_EQ(NumberText::FormatFixed(-0.5, 3), "-0.500");
    EXPECT_EQ(NumberText::FormatFixed(1234567.0, 1), "1234567.0");
    // The last digit is rounded, not cut: 7.6 gives 8.
    EXPECT_EQ(NumberText::FormatFixed(7.6, 0), "8");

    // Compared exactly, with no tolerance, out to the ends of the range: 5e-324 is the smallest
    // positive double.
    for (double v : {0.1, 1.0 / 3.0, 123456.789, 5e-324, std::numeric_limits<double>::max()})
        EXPECT_EQ(NumberText::ParseDouble(NumberText::Format(v)), v);
    for (float v : {0.1f, 123456.7f, 1.17549435e-38f}) EXPECT_EQ(NumberText::ParseFloat(NumberText::Format(v)), v);
}

TEST(NumberText, ParsesWholeTextsOnly) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // Spaces around the number and one plus sign are accepted. A decimal comma, hex, a second sign
    // or letters after the number refuse the whole text, and so does 1e400, which is beyond a
    // double and must not turn into infinity.
    const Case cases[] = {
        {"1.5", 1.5},        {" 2 ", 2.0},         {"+3", 3.0},           {"-4e2", -400.0}, {"1,5", std::nullopt},
        {"abc", std::nullopt}, {"", std::nullopt}, {"1.5x", std::nullopt}, {"0x10", std::nullopt},
        {"1e400", std::nullopt}, {"+-1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText::ParseDouble(c.text), c.expected) << c.text;
    // 1e39 would fit a double, but the largest float is about 3.4e38.
    EXPECT_EQ(NumberText::ParseFloat("1e39"), std::nullopt);
    // NaN is not equal even to itself, so an equality check would fail on the right result.
    EXPECT_TRUE(std::isnan(*NumberText::ParseDouble("NaN")));
    EXPECT_EQ(NumberText::ParseDouble("-Infinity"), -std::numeric_limits<double>::infinity());
}

TEST(NumberText, IntegerParsesAreRangeChecked) {
    // Both ends of the range parse, and one past the end gives no value instead of wrapping round
    // to -2147483648.
    EXPECT_EQ(NumberText::ParseInt("2147483647"), 2147483647);
    EXPECT_EQ(NumberText::ParseInt("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(NumberText::ParseInt("2147483648"), std::nullopt);
    EXPECT_EQ(NumberText::ParseInt("12.5"), std::nullopt);
    EXPECT_EQ(NumberText::ParseInt(" 42"), 42);
    EXPECT_EQ(NumberText::ParseInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(NumberText::ParseInt64("9223372036854775808"), std::nullopt);
}

TEST(NumberText, BooleansInAnyCase) {
    EXPECT_EQ(NumberText::ParseBool("true"), true);
    EXPECT_EQ(NumberText::ParseBool("TRUE"), true);
    EXPECT_EQ(NumberText::ParseBool("fAlSe"), false);
    // Only the two words count. Other texts give no value rather than false, so the caller can
    // tell a bad setting from one that is off.
    EXPECT_EQ(NumberText::ParseBool("yes"), std::nullopt);
    EXPECT_EQ(NumberText::ParseBool("1"), std::nullopt);
}

// The numbers have a decimal part or enough digits for grouping, the two things a locale would
// change.
void ExpectInvariantNumberText() {
    EXPECT_EQ(NumberText::Format(1.5), "1.5");
    EXPECT_EQ(NumberText::Format(1234.5f), "1234.5");
    EXPECT_EQ(NumberText::FormatFixed(1234.5, 2), "1234.50");
    EXPECT_EQ(NumberText::Format(std::int64_t{1234567}), "1234567");
    EXPECT_EQ(NumberText::ParseDouble("1.5"), 1.5);
    EXPECT_EQ(NumberText::ParseDouble("1,5"), std::nullopt);
    EXPECT_EQ(NumberText::ParseDouble("1.234,5"), std::nullopt);
    EXPECT_EQ(NumberText::ParseFloat("0.25"), 0.25f);
    EXPECT_EQ(NumberText::ParseInt("1.234"), std::nullopt);
    EXPECT_EQ(NumberText::FormatGeneral(sys_days{2024y / 3 / 7} + 13h), "03/07/2024 13:00:00");
}

// A comma-decimal device locale must change nothing. The C++ part always runs; the C library's
// locale joins in on machines that have a comma-decimal one installed.
TEST(NumberText, CommaDecimalLocaleChangesNothing) {
    const CommaLocale comma;
    // A stream takes the global locale when it is built, so this one has to come after `comma`.
    // With showpoint it prints six significant digits, hence 1.234,50 with both a grouping point
    // and a decimal comma.
    std::ostringstream probe;
    probe << 1.5 << ' ' << std::showpoint << 1234.5;
    EXPECT_EQ(probe.str(), "1,5 1.234,50") << "the comma locale is in force for C++ streams";
    if (comma.CLibraryToo()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        EXPECT_STREQ(buf, "1,5") << "the comma locale is in force for the C library";
    }
    ExpectInvariantNumberText();
}

TEST(NumberText, DateFormsOfAGivenTime) {
    // One tick is 100 ns, so 1234567 ticks are the .1234567 of the ISO form. The sortable and
    // general forms drop the fraction.
    const NumberText::TimePoint t = sys_days{2024y / 3 / 7} + 13h + 5min + 9s + NumberText::Ticks{1234567};
    EXPECT_EQ(NumberText::FormatSortable(t), "2024-03-07 13:05:09");
    EXPECT_EQ(NumberText::FormatGeneral(t), "03/07/2024 13:05:09");
    EXPECT_EQ(NumberText::FormatIsoUtc(t), "2024-03-07T13:05:09.1234567Z");
    EXPECT_EQ(NumberText::FormatIsoUtc(t, true), "2024-03-07T13:05:09.1234567+00:00");
    EXPECT_EQ(NumberText::FormatSortable(sys_days{1y / 1 / 1}), "0001-01-01 00:00:00");

    // The forms without a fraction can only give back the whole second, so they are compared with
    // the time rounded down.
    const NumberText::TimePoint seconds = floor<std::chrono::seconds>(t);
    EXPECT_EQ(NumberText::ParseSortable("2024-03-07 13:05:09"), seconds);
    EXPECT_EQ(NumberText::ParseGeneral(NumberText::FormatGeneral(t)), seconds);
    EXPECT_EQ(NumberText::ParseIsoUtc(NumberText::FormatIsoUtc(t)), t);
    EXPECT_EQ(NumberText::ParseIsoUtc(NumberText::FormatIsoUtc(t, true)), t);
    // 15:05:09 at two hours ahead of UTC is 13:05:09 UTC.
    EXPECT_EQ(NumberText::ParseIsoUtc("2024-03-07T15:05:09+02:00"), seconds);
    // The digits count from the decimal point, so .5 means 500 ms and not five ticks.
    EXPECT_EQ(NumberText::ParseIsoUtc("2024-03-07T13:05:09.5Z"), seconds + milliseconds{500});
}

TEST(NumberText, MalformedDatesAreRefused) {
    // 30 February, hour 24 and second 60 have the right shape but are no valid times; the others
    // have the wrong separator, a missing zero or no text at all.
    const char* sortable[] = {"2024-02-30 00:00:00", "2024-03-07 24:00:00", "2024-03-07T13:05:09", "2024-3-07 13:05:09",
                              "2024-03-07 13:05:60", ""};
    for (const char* text : sortable) EXPECT_EQ(NumberText::ParseSortable(text), std::nullopt) << text;
    // The month comes first, so "13/01/2024" asks for month 13.
    const char* general[] = {"13/01/2024 00:00:00", "3/7/2024 13:05:09", "2024-03-07 13:05:09"};
    for (const char* text : general) EXPECT_EQ(NumberText::ParseGeneral(text), std::nullopt) << text;
    // Eight fraction digits are one more than a tick can hold. The others have a dot without
    // digits, text after the end, an offset without its colon, and a space in place of the T.
    const char* iso[] = {"2024-03-07T13:05:09.12345678Z", "2024-03-07T13:05:09.Z", "2024-03-07T13:05:09Zjunk",
                         "2024-03-07T13:05:09+0200", "2024-03-07 13:05:09Z"};
    for (const char* text : iso) EXPECT_EQ(NumberText::ParseIsoUtc(text), std::nullopt) << text;
}

TEST(NumberText, Base64FollowsRfc4648) {
    const std::pair<const char*, const char*> vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(NumberText::Base64Encode(std::string_view(plain)), encoded);
        const auto decoded = NumberText::Base64Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
    // Includes zero and bytes above 7F, which would get lost if the data were handled as C strings
    // or as plain text.
    const std::vector<std::uint8_t> binary{0x00, 0xFF, 0xFE, 0x80, 0x7F};
    EXPECT_EQ(NumberText::Base64Decode(NumberText::Base64Encode(binary)), binary);
    // In turn: too little padding, too much padding, a character outside the alphabet, data after
    // the padding, no padding at all, and a letter after a padding sign.
    for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "Zm9", "Zg=a"})
        EXPECT_EQ(NumberText::Base64Decode(bad), std::nullopt) << bad;
}

TEST(NumberText, InvariantCaseMapsLettersOfTheCommonScripts) {
    // ß has no single-letter capital in this mapping and stays as it is. Both σ and ς become Σ, so
    // going up and down again does not bring back ς.
    EXPECT_EQ(NumberText::ToUpperInvariant("straße Ärger ёлка σίσυφος ς ā ł ÿ"), "STRAßE ÄRGER ЁЛКА ΣΊΣΥΦΟΣ Σ Ā Ł Ÿ");
    EXPECT_EQ(NumberText::ToLowerInvariant("ÀÉÎ ĀŁ ΣΑ ЁЛКА Ÿ x_Key"), "àéî āł σα ёлка ÿ x_key");
    // Invalid bytes are kept, and the Turkish dotted/dotless i has no culture-free pair.
    EXPECT_EQ(NumberText::ToUpperInvariant("\xFF" "a\xC3"), "\xFF" "A\xC3");
    EXPECT_EQ(NumberText::ToUpperInvariant("ı"), "ı");
    EXPECT_EQ(NumberText::ToLowerInvariant("İ"), "İ");
    // These two signs sit among the accented letters, at U+00D7 and U+00F7. They are 32 apart like
    // a letter and its capital, so a rule by range alone would swap them.
    EXPECT_EQ(NumberText::ToUpperInvariant("×÷"), "×÷");
}

TEST(NumberText, RegexEscapeMatchesTextLiterally) {
    const std::string text = R"(a.b*c(d)[e]{f}|g^h$i\j+k?l/m)";
    const std::regex literal(NumberText::RegexEscape(text), std::regex::ECMAScript);
    EXPECT_TRUE(std::regex_match(text, literal));
    // Only the dot is replaced by an X here; left unescaped, it would match any character and
    // accept this text.
    EXPECT_FALSE(std::regex_match("aXb*c(d)[e]{f}|g^h$i\\j+k?l/m", literal));

    // The word boundaries are added around the escaped text and keep their meaning. Ignoring case
    // still works on the escaped letters, so X.Y is found, while the z in "xzy" does not pass for
    // the dot.
    const std::regex word("\\b" + NumberText::RegexEscape("x.y") + "\\b", std::regex::ECMAScript | std::regex::icase);
    EXPECT_TRUE(std::regex_search("see X.Y here", word));
    EXPECT_FALSE(std::regex_search("see xzy here", word));
}

}  // namespace
