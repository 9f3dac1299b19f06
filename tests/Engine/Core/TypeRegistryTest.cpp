/*
 * Reads JSON into reflected records and checks how faults are reported and what survives them.
 * Reflect ties JSON names to members, FieldCodec reads each member and puts its errors in a
 * LoadContext, and LoadMessages limits how many are kept as text. The types are registered before
 * reading, and a record's registered name is the one that appears in its error messages.
 */
#include "Engine/Core/TypeRegistry.h"

#include "tests/Engine/Storage/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>

namespace {

enum class Mood : std::uint8_t { Calm = 0, Scared = 1 };

struct Inner {
    int count = 0;
    static void Reflect(engine::TypeBuilder<Inner>& type) { type.Field("count", &Inner::count); }
};

// The numeric defaults are 1 instead of 0, so a member that was wrongly zeroed can be told from
// one left alone.
struct Probe {
    float f = 1;
    double d = 1;
    int i = 1;
    std::uint8_t b = 1;
    Mood m = Mood::Calm;
    engine::Vector3 v{1, 2, 3};
    std::vector<Inner> inner;
    std::vector<int> list;
    static void Reflect(engine::TypeBuilder<Probe>& type) {
        type.Field("f", &Probe::f);
        type.Field("d", &Probe::d);
        type.Field("i", &Probe::i);
        type.Field("b", &Probe::b);
        type.Field("m", &Probe::m);
        type.Field("v", &Probe::v);
        type.Field("inner", &Probe::inner);
        type.Field("list", &Probe::list);
    }
};

// One wrongly typed or out-of-range member: an error naming the member; it keeps its default (or
// loses only the bad item) and the good member beside it still reads.
struct CodecFault {
    const char* name;
    const char* member;  // JSON text of one member
    const char* error;
    // Tells whether the faulty member still holds what it should: its default, or a list without
    // the bad item.
    bool (*kept)(const Probe&);
};

// Test listings show the case name, not the bytes of the case.
void PrintTo(const CodecFault& c, std::ostream* os) { *os << c.name; }

class FieldCodecFaultTest : public ::testing::TestWithParam<CodecFault> {
protected:
    void SetUp() override {
        engine::TypeRegistry::Get().Add<Inner>("CodecInner");
        engine::TypeRegistry::Get().Add<Probe>("CodecProbe");
    }
};

TEST_P(FieldCodecFaultTest, IsOneErrorNamingTheMemberAndLosesOnlyIt) {
    const CodecFault& c = GetParam();
    // The good member d follows the bad one, so it reads 2.5 only if reading goes on after the
    // error.
    engine::JsonValue doc = engine::JsonValue::parse(std::string("{") + c.member + ", \"d\": 2.5}");
    Probe probe;
    engine::LoadContext ctx;
    ctx.file = "Probe.json";
    ASSERT_NO_THROW(engine::FieldCodec<Probe>::Read(probe, doc, ctx));
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors.front().find(std::string("Probe.json, ") + c.error), std::string::npos) << ctx.errors.front();
    EXPECT_TRUE(c.kept(probe));
    EXPECT_EQ(probe.d, 2.5);
}

// Scalars and vectors are all or nothing: in {"x": 5, "y": 1e39} the valid 5 is dropped too and v
// stays (1, 2, 3). A list loses just the bad item, so [1, 2.5, 3] gives {1, 3}. A record in a list
// stays even when its field fails, with that field at its default, so inner still has 2 entries.
INSTANTIATE_TEST_SUITE_P(
    Members, FieldCodecFaultTest,
    ::testing::Values(
        CodecFault{"FloatBeyondFloat", R"("f": 1e39)", "field \"f\": number out of range",
                   [](const Probe& p) { return p.f == 1; }},
        CodecFault{"IntGivenText", R"("i": "7")", "field \"i\": expected an integer, found a string",
                   [](const Probe& p) { return p.i == 1; }},
        CodecFault{"ByteBeyondByte", R"("b": 256)", "field \"b\": integer out of range",
                   [](const Probe& p) { return p.b == 1; }},
        CodecFault{"EnumBeyondItsType", R"("m": 300)", "field \"m\": integer out of range",
                   [](const Probe& p) { return p.m == Mood::Calm; }},
        CodecFault{"VectorMemberBeyondFloat", R"("v": {"x": 5, "y": 1e39})", "field \"v\": expected a number for \"y\"",
                   [](const Probe& p) { return p.v == engine::Vector3(1, 2, 3); }},
        CodecFault{"VectorItemBeyondFloat", R"("v": [5, 6, -1e39])", "field \"v\": number out of range",
                   [](const Probe& p) { return p.v == engine::Vector3(1, 2, 3); }},
        CodecFault{"ListItemOfWrongType", R"("list": [1, 2.5, 3])", "field \"list[1]\": expected an integer",
                   [](const Probe& p) { return p.list == std::vector<int>{1, 3}; }},
        CodecFault{"RecordFieldInAList", R"("inner": [{"count": 4}, {"count": "x"}])",
                   "field \"inner[1].count\": expected an integer",
                   [](const Probe& p) { return p.inner.size() == 2 && p.inner[0].count == 4 && p.inner[1].count == 0; }},
        CodecFault{"UnknownFieldInARecord", R"("inner": [{"nope": 1}])",
                   "field \"inner[0].nope\": unknown field of record CodecInner",
                   [](const Probe& p) { return p.inner.size() == 1; }}),
    [](const ::testing::TestParamInfo<CodecFault>& info) { return std::string(info.param.name); });

TEST(LoadMessages, KeepAFewAndCountTheRest) {
    engine::LoadMessages errors;
    for (int i = 0; i < 9; ++i) errors.Add("bad " + std::to_string(i));
    engine::LoadMessages more;
    more.Add("other");
    // Raises the total without adding any text.
    more.Count(4);
    errors.Append(more);
    // 9 added here, 1 appended and 4 only counted make 14, though just five texts can be walked
    // through.
    EXPECT_EQ(errors.size(), 14u);
    EXPECT_EQ(std::distance(errors.begin(), errors.end()), static_cast<std::ptrdiff_t>(engine::LoadMessages::Kept));
    EXPECT_EQ(errors.front(), "bad 0");

    LogCapture logs;
    errors.Log(engine::LogLevel::Error, "Test");
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Test"), static_cast<int>(engine::LoadMessages::Kept) + 1);
    EXPECT_TRUE(logs.Contains("bad 4"));
    EXPECT_FALSE(logs.Contains("bad 5"));
    // 14 in total less the 5 shown.
    EXPECT_TRUE(logs.Contains("... and 9 more errors"));
}

TEST(FieldJson, ReadBackNamesTheFirstBadFieldAndCountsTheOthers) {
    engine::TypeRegistry::Get().Add<Inner>("CodecInner");
    engine::TypeRegistry::Get().Add<Probe>("CodecProbe");
    Probe probe;
    std::string error;
    // All three values are bad. In Probe f is declared before i, so the field named is the first
    // in the document, not in the type.
    EXPECT_FALSE(engine::FromFieldJson(engine::JsonValue::parse(R"({"i": "x", "b": -1, "f": true})"), probe, error));
    EXPECT_NE(error.find("field \"i\""), std::string::npos) << error;
    EXPECT_NE(error.find("(and 2 more)"), std::string::npos) << error;
}

}  // namespace
