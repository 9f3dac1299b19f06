/*
 * Writes JSON asset files under a temporary root and checks what Assets::Load makes of them. A
 * file that can not be read as a typed asset gives nullptr and one error, while a missing file or
 * one of another type gives nullptr silently. A bad field costs only itself: it is logged and the
 * rest of the asset loads. Files name their type as text, so SetUp registers both probe types
 * before anything is loaded.
 */
#include "Engine/Core/Assets.h"
#include "Engine/Core/InlineAsset.h"
#include "Engine/Core/TypeRegistry.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <ostream>

#include <fstream>

namespace {

class ProbeState : public engine::Asset {
public:
    // A field that fails to read keeps this value, which the bad-field test relies on.
    float speed = 1;
    static void Reflect(engine::TypeBuilder<ProbeState>& type) { type.Field("speed", &ProbeState::speed); }
};

class ProbeTable : public engine::Asset {
public:
    int count = 0;
    std::string label;
    std::vector<engine::InlineAsset<ProbeState>> states;
    static void Reflect(engine::TypeBuilder<ProbeTable>& type) {
        type.Field("count", &ProbeTable::count);
        type.Field("label", &ProbeTable::label);
        type.Field("states", &ProbeTable::states);
    }
};

class AssetsTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TypeRegistry::Get().Add<ProbeState>("ProbeState");
        engine::TypeRegistry::Get().Add<ProbeTable>("ProbeTable");
        engine::Assets::SetRoot(tempRoot / "assets");
        // An ofstream creates files but not directories, so these have to exist before Write.
        std::filesystem::create_directories(tempRoot / "assets" / "Tables");
    }
    // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of
    // the statement, so the file is complete before Load reads it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(tempRoot / "assets" / "Tables" / (name + ".json"), std::ios::binary) << text;
    }
};

// A typed asset file that does not read: none, and one error naming the file and the reason.
struct BrokenAsset {
    // Also becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    std::string text;
    const char* error;
};

// Test listings show the case name, not the bytes of the case.
void PrintTo(const BrokenAsset& c, std::ostream* os) { *os << c.name; }

class BrokenAssetTest : public AssetsTest, public ::testing::WithParamInterface<BrokenAsset> {};

TEST_P(BrokenAssetTest, IsNoneWithOneErrorNamingTheFile) {
    const BrokenAsset& c = GetParam();
    Write("Broken", c.text);
    // Declared outside the macro below, which runs its argument in a block of its own.
    std::shared_ptr<ProbeTable> table;
    ASSERT_NO_THROW(table = engine::Assets::Load<ProbeTable>("Tables/Broken"));
    EXPECT_EQ(table, nullptr);
    ASSERT_EQ(logs.Errors().size(), 1u) << logs.Dump();
    EXPECT_TRUE(logs.Contains("Tables/Broken.json")) << logs.Dump();
    EXPECT_TRUE(logs.Contains(c.error)) << logs.Dump();
}

// The texts fail at different stages: parsing, the type entry, nesting depth and file size. 1e400
// is beyond a double, whose limit is about 1.8e308, and column 48 is the last character of that
// number. In the last case the padding alone is as long as the bound, so the whole file exceeds
// it.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenAssetTest,
    ::testing::Values(
        BrokenAsset{"NumberBeyondDouble", R"({"type": "ProbeTable", "fields": {"count": 1e400}})",
                    "is not valid JSON at line 1, column 48: number overflow"},
        BrokenAsset{"NotJson", "{\"type\": ", "is not valid JSON at line 1"},
        BrokenAsset{"TypeNotText", R"({"type": 5, "fields": {}})", "has no \"type\""},
        BrokenAsset{"NotAnObject", "[1, 2]", "has no \"type\""},
        BrokenAsset{"UnknownType", R"({"type": "Nothing"})", "unknown asset type \"Nothing\""},
        BrokenAsset{"NestedTooDeep", std::string(4000, '['), "nested deeper than"},
        BrokenAsset{"OverTheBound", "{\"type\": \"ProbeTable\", \"pad\": \"" + std::string(engine::Assets::MaxAssetBytes, ' ') + "\"}",
                    "-byte bound"}),
    [](const ::testing::TestParamInfo<BrokenAsset>& info) { return std::string(info.param.name); });

TEST_F(AssetsTest, MissingOrOtherTypeIsNoneWithoutAnError) {
    // A readable asset, but not a ProbeTable; "Tables/Missing" is never written.
    Write("States", R"({"type": "ProbeState"})");
    EXPECT_EQ(engine::Assets::Load<ProbeTable>("Tables/Missing"), nullptr);
    EXPECT_EQ(engine::Assets::Load<ProbeTable>("Tables/States"), nullptr);
    EXPECT_EQ(engine::Assets::LoadAll<ProbeTable>("Tables").size(), 0u);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(AssetsTest, BadFieldsLoseOnlyThemselvesAndAreNamedDownToTheInlineAsset) {
    Write("Table", R"({"type": "ProbeTable", "fields": {"count": "many", "label": "kept",
        "states": [{"type": "ProbeState", "fields": {"speed": 2}}, {"type": "ProbeState", "fields": {"speed": "fast"}}]}})");
    auto table = engine::Assets::Load<ProbeTable>("Tables/Table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->count, 0);
    EXPECT_EQ(table->label, "kept");
    ASSERT_EQ(table->states.size(), 2u);
    EXPECT_EQ(table->states[0].value->speed, 2);
    EXPECT_EQ(table->states[1].value->speed, 1);
    EXPECT_EQ(logs.Errors().size(), 2u) << logs.Dump();
    EXPECT_TRUE(logs.Contains("Table.json, field \"count\": expected an integer"));
    EXPECT_TRUE(logs.Contains("Table.json, field \"states[1].speed\": expected a number")) << logs.Dump();
}

TEST_F(AssetsTest, ThousandsOfBadFieldsLogAFewAndACount) {
    std::string text = R"({"type": "ProbeTable", "fields": {)";
    // The unknown fields come first and the good one last, so label shows that reading goes on
    // past the errors.
    for (int i = 0; i < 2000; ++i) text += "\"bad" + std::to_string(i) + "\": 1, ";
    text += R"("label": "kept"}})";
    Write("Noisy", text);
    auto table = engine::Assets::Load<ProbeTable>("Tables/Noisy");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->label, "kept");
    // The kept errors plus one line with the count. 2000 - 1995 = 5 are kept, so changing Kept
    // also changes the number in that message.
    EXPECT_EQ(logs.Errors().size(), engine::LoadMessages::Kept + 1) << logs.Dump();
    EXPECT_TRUE(logs.Contains("... and 1995 more errors"));
}

}  // namespace
