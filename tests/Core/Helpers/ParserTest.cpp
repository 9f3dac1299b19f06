/*
 * Checks that texts convert to numbers, vectors, keys and other types in the same way whatever the
 * locale, and that bad text gives an empty result for most types. The first test compares Parser
 * with NumberText while a comma locale is active, and the second covers the rules of single target
 * types.
 */
#include "Core/Helpers/Parser.h"

#include "Engine/Storage/NumberText.h"
#include "tests/Engine/Storage/CommaLocale.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>

namespace {

using engine::NumberText;
using Kestrane::Helpers::Parser;

class ParserTest : public testhost::EngineTest {};

// Stored settings and item data are written as "1.5" on every device, so a phone set to a
// comma-decimal language must read them exactly as the invariant number text does.
TEST_F(ParserTest, ReadsNumbersAsTheInvariantTextDoesUnderACommaDecimalLocale) {
    const CommaLocale comma;
    // A stream takes the global locale when it is constructed, so the probe must come after the
    // comma locale. Without this check the test could pass under a point locale and prove nothing.
    std::ostringstream probe;
    probe << 1.5;
    ASSERT_EQ(probe.str(), "1,5") << "the comma locale is in force";

    EXPECT_EQ(Parser::Convert<float>("1.5"), 1.5f);
    EXPECT_EQ(NumberText::Format(*Parser::Convert<float>("1.5")), "1.5");
    EXPECT_EQ(NumberText::Format(*Parser::Convert<double>("1.5")), "1.5");
    EXPECT_FALSE(Parser::Convert<float>("1,5").has_value());

    // The list includes range limits: 1e39 is too large for float but not for double, 1e400 is too
    // large for both, and 2147483648 is one past the largest int but fits 64 bits. Parser must
    // agree with NumberText on each, accepted or refused.
    const char* texts[] = {"1.5",  " -2.25e1 ", "0.1",   "+3",  "1,5", "1.234,5", "1.234", "abc",
                           "",     "1e39",      "1e400", "-0",  "12",  "2147483648", "Infinity"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Parser::Convert<float>(text), NumberText::ParseFloat(text));
        EXPECT_EQ(Parser::Convert<double>(text), NumberText::ParseDouble(text));
        EXPECT_EQ(Parser::Convert<int>(text), NumberText::ParseInt(text));
        EXPECT_EQ(Parser::Convert<long long>(text), NumberText::ParseInt64(text));
    }
    auto v = Parser::Convert("0.5", "2", "-1.25");
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, (engine::Vector3{0.5f, 2, -1.25f}));
    auto q = Parser::Convert<engine::Quaternion>("0.5", "0.5", "0.5", "0.5");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->w, 0.5f);
    // One bad part empties the whole vector.
    EXPECT_FALSE(Parser::Convert("0,5", "2").has_value());
}

TEST_F(ParserTest, ConvertsByTargetType) {
    EXPECT_EQ(Parser::Convert<bool>("TRUE"), true);
    EXPECT_EQ(Parser::Convert<std::string>("as is"), "as is");
    EXPECT_EQ(Parser::Convert<int>("42"), 42);
    // 300 is above 255, the largest unsigned char, and is refused instead of being cut down to 44.
    EXPECT_FALSE(Parser::Convert<unsigned char>("300").has_value());
    EXPECT_FALSE(Parser::Convert<char>("ab").has_value());
    EXPECT_EQ(Parser::Convert<engine::KeyCode>("LeftShift"), engine::KeyCode::LeftShift);
    EXPECT_EQ(Parser::Convert<engine::KeyCode>("97"), engine::KeyCode::A);
    // Colors differ from numbers: unreadable text still gives a value, fully transparent black, so
    // callers get no sign of failure from the optional.
    EXPECT_TRUE(ExactlyEqual(*Parser::Convert<engine::Color>("nonsense"), engine::Color(0, 0, 0, 0)));
    // Four parts do not fit an int; the result is 0, not empty, and the log carries the error.
    EXPECT_EQ(Parser::Convert<int>("1", "2", "3", "4"), 0);
    EXPECT_TRUE(logs.Contains("Wrong Conversion Type"));
}

}  // namespace
