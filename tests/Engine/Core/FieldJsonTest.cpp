/*
 * Checks that a reflected struct is written to compact JSON and read back through the fields its
 * Reflect lists, and that a value of the wrong type fails with a readable error. Each test
 * registers Sample itself, so either can run alone.
 */
#include "Engine/Core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

enum class Kind { Start = 0, Stop = 3 };

struct Sample {
    std::string event;
    int count = 0;
    Kind kind = Kind::Start;
    float value = 0;
    std::vector<std::string> tags;
    static void Reflect(engine::TypeBuilder<Sample>& type) {
        type.Field("event", &Sample::event);
        type.Field("count", &Sample::count);
        type.Field("kind", &Sample::kind);
        type.Field("value", &Sample::value);
        type.Field("tags", &Sample::tags);
    }
};

TEST(FieldJson, WritesFieldsInDeclarationOrderCompactly) {
    engine::TypeRegistry::Get().Add<Sample>("Sample");
    Sample s{"", 2, Kind::Stop, std::nanf(""), {"a"}};
    // Enums are written as their number, so Stop gives 3, and NaN becomes null because JSON has no
    // NaN.
    EXPECT_EQ(engine::ToFieldJson(s).dump(), R"({"event":"","count":2,"kind":3,"value":null,"tags":["a"]})");
}

TEST(FieldJson, ReadsBackAndReportsWrongTypes) {
    engine::TypeRegistry::Get().Add<Sample>("Sample");
    Sample s;
    std::string error;
    // The fields value and tags are absent from the input, which is not an error.
    ASSERT_TRUE(engine::FromFieldJson(engine::JsonValue::parse(R"({"event":"Dead","count":5,"kind":3})"), s, error)) << error;
    EXPECT_EQ(s.event, "Dead");
    EXPECT_EQ(s.count, 5);
    EXPECT_EQ(s.kind, Kind::Stop);
    EXPECT_FALSE(engine::FromFieldJson(engine::JsonValue::parse(R"({"count":"five"})"), s, error));
    EXPECT_NE(error.find("expected an integer"), std::string::npos);
}

}  // namespace
