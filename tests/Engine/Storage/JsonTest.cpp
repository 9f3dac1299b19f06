/*
 * Pins down how JSON is read, written and searched on top of nlohmann's ordered_json. Parse
 * failures must come back as a status with a place and a reason instead of an exception, and dumps
 * must keep insertion order and replace values that JSON cannot hold. Lookups go by dotted path or
 * by member name, and typed reads give a fallback when the value does not fit. A table of faulty
 * texts drives one parameterised test, and the lookup tests build their documents through a small
 * parse helper.
 */
#include "Engine/Storage/Json.h"

#include "tests/Engine/Storage/LogCapture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <ostream>

#include <limits>

namespace {

using engine::Json;
using nlohmann::ordered_json;

// A failed parse marks the test as failed but does not stop it; the caller then goes on with a
// null value.
ordered_json Parsed(std::string_view text) {
    ordered_json value;
    EXPECT_TRUE(Json::Parse(text, value)) << text;
    return value;
}

TEST(Json, ParseErrorsComeBackAsStatusWithPosition) {
    struct Case {
        const char* text;
        std::size_t position;
    };
    // Positions count from 1 and point at the character that breaks the text: in {"a": 1,} that is
    // the brace, the ninth. When the text just ends, the position is one past its last character,
    // so "[1, 2" gives 6.
    const Case cases[] = {{"{\"a\": 1,}", 9}, {"[1, 2", 6}, {"", 1}, {"{\"a\" 1}", 6}, {"nul", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Filled beforehand, so that a null afterwards proves Parse cleared it and left no stale
        // data to be used by mistake.
        ordered_json value = {{"stale", true}};
        const engine::JsonStatus status = Json::Parse(c.text, value);
        EXPECT_FALSE(status.ok);
        EXPECT_FALSE(status.message.empty());
        EXPECT_EQ(status.position, c.position);
        EXPECT_TRUE(value.is_null());
    }
    ordered_json ok;
    EXPECT_TRUE(Json::Parse(" {\"a\": [1, 2.5, \"x\", null, true]} ", ok));
    EXPECT_EQ(ok["a"].size(), 5u);
}

TEST(Json, DumpKeepsInsertionOrderInPrettyAndCompactForm) {
    ordered_json doc;
    doc["zeta"] = 1;
    // nlohmann turns a braced list of pairs that each start with a string into an object, and {1,
    // 2} into an array.
    doc["alpha"] = {{"list", {1, 2}}, {"empty", ordered_json::object()}};
    doc["text"] = "a\"b";
    EXPECT_EQ(Json::Dump(doc),
              "{\n  \"zeta\": 1,\n  \"alpha\": {\n    \"list\": [\n      1,\n      2\n    ],\n    \"empty\": {}\n  },\n"
              "  \"text\": \"a\\\"b\"\n}");
    EXPECT_EQ(Json::Dump(doc, Json::Style::Compact), "{\"zeta\":1,\"alpha\":{\"list\":[1,2],\"empty\":{}},\"text\":\"a\\\"b\"}");
}

TEST(Json, NonFiniteNumbersAreWrittenAsNullAndLogged) {
    ordered_json doc = {{"ok", 1.5}, {"bad", {{"list", {1, std::numeric_limits<double>::quiet_NaN()}}}},
                        {"inf", std::numeric_limits<double>::infinity()}};
    LogCapture logs;
    EXPECT_EQ(Json::Dump(doc, Json::Style::Compact), "{\"ok\":1.5,\"bad\":{\"list\":[1,null]},\"inf\":null}");
    // Two values were replaced, the NaN and the infinity, but one dump gives one warning. The path
    // in it is a JSON pointer, with the array index as its last part.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "Json"), 1);
    EXPECT_TRUE(logs.Contains("/bad/list/1"));

    LogCapture quiet;
    (void)Json::Dump(ordered_json{{"x", 1.0}});
    EXPECT_EQ(quiet.Count(engine::LogLevel::Warning), 0);
}

TEST(Json, InvalidUtf8IsReplacedInsteadOfThrown) {
    ordered_json doc = {{"name", std::string("ok\xFF")}};
    std::string out;
    EXPECT_NO_THROW(out = Json::Dump(doc, Json::Style::Compact));
    // The byte FF cannot occur in UTF-8, and nlohmann's own dump throws on it by default. Here it
    // becomes U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(out, "{\"name\":\"ok\xEF\xBF\xBD\"}");
}

TEST(Json, DottedPathsWalkObjectsAndArrays) {
    const ordered_json doc = Parsed(R"({"a": {"b": [10, 20, {"c": "deep"}], "x.y": 1}, "n": null})");
    struct Case {
        const char* path;
        const char* expected;  // compact dump, or nullptr for "not found"
    };
    // Array elements are picked by a plain number from 0, so "a.b.1" is 20. An index past the end,
    // a minus sign, stray letters or a step into a number find nothing. "n" is found and holds
    // null, which is not the same as not found.
    const Case cases[] = {
        {"a.b.1", "20"},       {"a.b.2.c", "\"deep\""}, {"n", "null"},      {"a.b.3", nullptr},
        {"a.b.-1", nullptr},   {"a.b.01x", nullptr},    {"a.missing", nullptr}, {"a.b.1.c", nullptr},
        {"a..b", nullptr},     {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ordered_json* found = Json::Find(doc, c.path);
        if (!c.expected) {
            if (std::string_view(c.path).empty()) {
                EXPECT_EQ(found, &doc);  // the empty path is the root itself
            } else {
                EXPECT_EQ(found, nullptr);
            }
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->dump(), c.expected);
        }
    }
    // A JSON pointer writes '~' as ~0 and '/' as ~1, so that a slash inside a key is not taken for
    // a separator.
    EXPECT_EQ(Json::ToPointer("a.b~c/d.2"), "/a/b~0c~1d/2");
    EXPECT_EQ(doc.at(ordered_json::json_pointer(Json::ToPointer("a.b.2.c"))), "deep");
}

TEST(Json, RecursiveMemberSearchFollowsDocumentOrder) {
    const ordered_json doc = Parsed(R"({"user": {"id": 1}, "list": [{"id": 2}, {"deep": {"id": 3}}], "id": 4})");
    const ordered_json* first = Json::FindMember(doc, "id");
    ASSERT_NE(first, nullptr);
    // The search goes down into each member before moving to the next, so the nested id 1 comes
    // before the root's own id 4.
    EXPECT_EQ(*first, 1);
    std::vector<int> all;
    for (const ordered_json* v : Json::FindAllMembers(doc, "id")) all.push_back(v->get<int>());
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Json::FindMember(doc, "absent"), nullptr);
}

TEST(Json, TypedReadsFallBackOnMissingOrMismatchedValues) {
    const ordered_json doc =
        Parsed(R"({"i": -5, "big": 5000000000, "u": 7, "d": 2.5, "b": true, "s": "text", "obj": {"n": 3}})");
    EXPECT_EQ(Json::GetInt(doc, "i", 9), -5);
    EXPECT_EQ(Json::GetInt(doc, "big", 9), 5000000000);
    // A fraction is not cut down to 2; the read counts as a mismatch and gives the fallback.
    EXPECT_EQ(Json::GetInt(doc, "d", 9), 9);
    EXPECT_EQ(Json::GetInt(doc, "s", 9), 9);
    EXPECT_EQ(Json::GetInt(doc, "obj.n", 9), 3);
    EXPECT_EQ(Json::GetUInt(doc, "u", 9), 7u);
    EXPECT_EQ(Json::GetUInt(doc, "i", 9), 9u);
    // 5000000000 needs more than 32 bits: GetInt above reads it, while this read gives the
    // fallback.
    EXPECT_EQ(Json::GetUInt(doc, "big", 9), 9u);
    EXPECT_EQ(Json::GetDouble(doc, "d", 0.0), 2.5);
    // A whole number is good enough for a double, but the boolean on the next line is not.
    EXPECT_EQ(Json::GetDouble(doc, "i", 0.0), -5.0);
    EXPECT_EQ(Json::GetDouble(doc, "b", 1.0), 1.0);
    EXPECT_TRUE(Json::GetBool(doc, "b", false));
    EXPECT_TRUE(Json::GetBool(doc, "i", true));
    EXPECT_EQ(Json::GetString(doc, "s", "d"), "text");
    EXPECT_EQ(Json::GetString(doc, "i", "d"), "d");
    EXPECT_EQ(Json::GetString(doc, "missing.path", "d"), "d");
}

// Outside text that must come back as a parse error with its place, never as an exception.
struct ParseFault {
    const char* name;
    std::string text;
    std::size_t line;
    std::size_t column;
    // Only part of the reason, searched for within it, so the rest of the wording may change
    // freely.
    const char* reason;
};

// Test listings show the case name, not the bytes of the case.
void PrintTo(const ParseFault& c, std::ostream* os) { *os << c.name; }

class JsonParseFaultTest : public ::testing::TestWithParam<ParseFault> {};

TEST_P(JsonParseFaultTest, IsAStatusWithLineColumnAndAShortReason) {
    const ParseFault& c = GetParam();
    ordered_json value = {{"stale", true}};
    engine::JsonStatus status;
    ASSERT_NO_THROW(status = Json::Parse(c.text, value));
    EXPECT_FALSE(status.ok);
    EXPECT_TRUE(value.is_null());
    EXPECT_EQ(status.line, c.line) << status.message;
    EXPECT_EQ(status.column, c.column) << status.message;
    EXPECT_NE(status.reason.find(c.reason), std::string::npos) << status.reason;
    EXPECT_EQ(status.reason.find("json.exception"), std::string::npos) << status.reason;
    // The bound matters for the case with a 5000-digit number, which would otherwise be quoted in
    // full.
    EXPECT_LE(status.reason.size(), 200u);
    EXPECT_EQ(status.message, "parse error at line " + std::to_string(c.line) + ", column " + std::to_string(c.column) +
                                  ": " + status.reason);
}

// Columns start again at 1 on each line, and a number out of range is reported at its last
// character: 1e400 fills columns 7 to 11, giving 11. For depth it is the first bracket too many.
// In the last case the object is level 1, so 511 arrays still fit and the 512th, at column 5 + 512
// = 517, is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonParseFaultTest,
    ::testing::Values(
        ParseFault{"NumberBeyondDouble", "{\"a\": 1e400}", 1, 11, "number overflow parsing '1e400'"},
        ParseFault{"NegativeBeyondDouble", "[0,\n -1e309]", 2, 7, "number overflow"},
        ParseFault{"HugeNumberTokenIsCutShort", "[" + std::string(5000, '9') + "e999]", 1, 5005, "number overflow"},
        ParseFault{"TrailingComma", "{\n  \"a\": 1,\n}", 3, 1, "unexpected '}'"},
        ParseFault{"NestedDeeperThanTheBound", std::string(Json::MaxDepth + 1, '['), 1, Json::MaxDepth + 1,
                   "nested deeper than 512 levels"},
        ParseFault{"DeepObjectsCountToo", "{\"a\":" + std::string(2000, '['), 1, 5 + Json::MaxDepth, "nested deeper"}),
    [](const ::testing::TestParamInfo<ParseFault>& info) { return std::string(info.param.name); });

TEST(Json, NestingUpToTheBoundParsesAndBracketsInTextDoNotCount) {
    ordered_json value;
    // The bound is inclusive: 512 levels parse, while one more is refused in the table above.
    const std::string deepest = std::string(Json::MaxDepth, '[') + std::string(Json::MaxDepth, ']');
    EXPECT_TRUE(Json::Parse(deepest, value));
    // The depth count has to skip strings and know escapes. The \" inside the text does not end
    // the string, so the braces after it are still text.
    const std::string text = "{\"a\": \"" + std::string(5000, '[') + "\\\"{{{\", \"b\": [\"]]]\"]}";
    ASSERT_TRUE(Json::Parse(text, value));
    EXPECT_EQ(value["b"][0], "]]]");
}

}  // namespace
