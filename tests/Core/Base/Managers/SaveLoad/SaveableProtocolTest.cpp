/*
 * Checks how the components of an object become save blocks and how stored JSON goes back into
 * their fields. GetSaveables lists the blocks, WriteBlockValue turns one block into JSON,
 * InitializeSaveables joins a list of them under their keys, and SetValue restores a single field.
 * The fixture registers three probe types and puts a SaveProbe on an object, and the tests work on
 * its fields. Json keeps insertion order, so comparing dumped text also checks the order of keys.
 * The parameterised reads check a restored field by writing it out again.
 */
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Helpers/Utilities.h"
#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Storage/Guid.h"

#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

using Vorlun::Systems::ISaveable;
using Vorlun::Systems::SaveableDataPair;
using Vorlun::Systems::SaveGameHandler;
using Json = nlohmann::ordered_json;

namespace {

// The numbers matter, because a mood is stored as its number: Angry is written as 1.
enum class ProbeMood { Calm = 0, Angry = 1 };

// A component with its own block and marked fields of every kind the save game reads back.
class SaveProbe : public engine::Component, public ISaveable {
public:
    bool isPlayed = false;
    int count = 0;
    float speed = 0.0f;
    double weight = 0.0;
    std::string label;
    engine::Color tint;
    engine::Vector3 spot;
    engine::Quaternion turn;
    std::vector<int> marks;
    ProbeMood mood = ProbeMood::Calm;
    int unmarked = 0;

    // Makes OnSave return nothing, the case in which the component's own block gets no value and
    // is left out of the saved object.
    bool saveNothing = false;
    Json loaded;

    std::optional<Json> OnSave() override {
        if (saveNothing) return std::nullopt;
        return Json{{"opened", true}};
    }
    void OnLoad(const Json& token) override { loaded = token; }

    // The order of these calls is the order of names in the field block, and one test compares
    // that list exactly. A field added or moved here needs the same change there.
    static void Reflect(engine::TypeBuilder<SaveProbe>& type) {
        type.Field("isPlayed", &SaveProbe::isPlayed).Saveable();
        // The stored key differs from the field name: the block still lists "count", while the
        // JSON holds the value under "times".
        type.Field("count", &SaveProbe::count).Saveable("times");
        type.Field("speed", &SaveProbe::speed).Saveable();
        type.Field("weight", &SaveProbe::weight).Saveable();
        type.Field("label", &SaveProbe::label).Saveable();
        type.Field("tint", &SaveProbe::tint).Saveable();
        type.Field("spot", &SaveProbe::spot).Saveable();
        type.Field("turn", &SaveProbe::turn).Saveable();
        type.Field("marks", &SaveProbe::marks).Saveable();
        type.Field("mood", &SaveProbe::mood).Saveable();
        type.Field("unmarked", &SaveProbe::unmarked);
    }
};

// Only marked fields, no block of its own.
class FlagProbe : public engine::Component {
public:
    bool isTriggered = false;
    static void Reflect(engine::TypeBuilder<FlagProbe>& type) { type.Field("isTriggered", &FlagProbe::isTriggered).Saveable(); }
};

// Neither kind.
class PlainProbe : public engine::Component {
public:
    int value = 0;
    static void Reflect(engine::TypeBuilder<PlainProbe>& type) { type.Field("value", &PlainProbe::value); }
};

class SaveableProtocolTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TypeRegistry& registry = engine::TypeRegistry::Get();
        registry.Add<SaveProbe>("SaveProbe");
        registry.Add<FlagProbe>("FlagProbe");
        registry.Add<PlainProbe>("PlainProbe");
        holder = Spawn("Holder");
        probe = holder->AddComponent<SaveProbe>();
    }

    const engine::FieldInfo& Field(const std::string& name) const {
        const engine::FieldInfo* f = engine::TypeRegistry::Get().Of<SaveProbe>()->FindField(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }
    SaveableDataPair AttributeBlock(std::vector<std::string> fields) const {
        return {SaveableDataPair::DataBlockType::Attribute, "SaveProbe_key", probe, std::move(fields)};
    }

    engine::GameObject* holder = nullptr;
    SaveProbe* probe = nullptr;
};

// Accepts the class name, an underscore and then exactly 32 lower-case hexadecimal digits. For
// "FlagProbe" that is 9 + 1 + 32 = 42 characters.
bool IsGuidKey(const std::string& key, const std::string& className) {
    if (key.rfind(className + "_", 0) != 0) return false;
    const std::string digits = key.substr(className.size() + 1);
    if (digits.size() != 32) return false;
    for (char c : digits)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

TEST_F(SaveableProtocolTest, ComponentWithBothKindsYieldsOwnBlockThenFieldBlockWithDistinctKeys) {
    // PlainProbe has no block to give, so the expected three are two from SaveProbe and one from
    // FlagProbe, in the order the components were added.
    holder->AddComponent<PlainProbe>();
    holder->AddComponent<FlagProbe>();
    auto blocks = Kestrane::Utility::Utilities::GetSaveables(*holder);
    ASSERT_TRUE(blocks.has_value());
    ASSERT_EQ(blocks->size(), 3u);
    const SaveableDataPair& own = (*blocks)[0];
    EXPECT_EQ(own.BlockType, SaveableDataPair::DataBlockType::ISaveable);
    EXPECT_EQ(own.Instance.Get(), probe);
    EXPECT_TRUE(own.FieldData.empty());
    EXPECT_TRUE(IsGuidKey(own.BlockKey, "SaveProbe")) << own.BlockKey;

    const SaveableDataPair& fields = (*blocks)[1];
    EXPECT_EQ(fields.BlockType, SaveableDataPair::DataBlockType::Attribute);
    EXPECT_EQ(fields.Instance.Get(), probe);
    EXPECT_EQ(fields.FieldData, (std::vector<std::string>{"isPlayed", "count", "speed", "weight", "label", "tint",
                                                          "spot", "turn", "marks", "mood"}));
    EXPECT_TRUE(IsGuidKey(fields.BlockKey, "SaveProbe")) << fields.BlockKey;
    // Both blocks belong to one component and share a prefix. With equal keys the second value
    // would replace the first in the saved object.
    EXPECT_NE(own.BlockKey, fields.BlockKey);

    EXPECT_EQ((*blocks)[2].BlockType, SaveableDataPair::DataBlockType::Attribute);
    EXPECT_TRUE(IsGuidKey((*blocks)[2].BlockKey, "FlagProbe")) << (*blocks)[2].BlockKey;
    EXPECT_EQ((*blocks)[2].FieldData, std::vector<std::string>{"isTriggered"});
}

// Keys are made anew on each call, so a key from one list can't be looked up in another; type,
// component and fields stay the same in the same order.
TEST_F(SaveableProtocolTest, CollectingAgainGivesTheSameBlocksWithNewKeys) {
    auto first = Kestrane::Utility::Utilities::GetSaveables(*holder);
    auto second = Kestrane::Utility::Utilities::GetSaveables(*holder);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->size(), second->size());
    for (std::size_t i = 0; i < first->size(); ++i) {
        EXPECT_EQ((*first)[i].BlockType, (*second)[i].BlockType);
        EXPECT_EQ((*first)[i].Instance.Get(), (*second)[i].Instance.Get());
        EXPECT_EQ((*first)[i].FieldData, (*second)[i].FieldData);
        EXPECT_NE((*first)[i].BlockKey, (*second)[i].BlockKey);
    }
}

TEST_F(SaveableProtocolTest, ObjectWithoutSaveablesLogsAndGivesNothing) {
    engine::GameObject* bare = Spawn("Bare");
    // Its field is reflected but not marked, and it has no OnSave. The result is then an empty
    // optional rather than an empty list.
    bare->AddComponent<PlainProbe>();
    EXPECT_FALSE(Kestrane::Utility::Utilities::GetSaveables(*bare).has_value());
    EXPECT_EQ(logs.Count("There are no saveables in specified object!"), 1);
}

TEST_F(SaveableProtocolTest, AttributeKeyIsTheCustomKeyElseTheFieldName) {
    EXPECT_EQ(SaveGameHandler::GetAttributeKey(Field("isPlayed")), "isPlayed");
    EXPECT_EQ(SaveGameHandler::GetAttributeKey(Field("count")), "times");
    engine::FieldInfo bare;
    bare.name = "plain";
    EXPECT_EQ(SaveGameHandler::GetAttributeKey(bare), "plain");
}

TEST_F(SaveableProtocolTest, FieldBlockWritesEachKindInItsStoredForm) {
    probe->isPlayed = true;
    probe->count = 7;
    probe->speed = 1.5f;
    probe->label = "door";
    probe->tint = engine::Color(1, 128.0f / 255.0f, 0, 1);
    probe->spot = {1, 2, 3};
    probe->turn = engine::Quaternion(0, 0, 0, 1);
    probe->marks = {4, 5};
    probe->mood = ProbeMood::Angry;
    auto value = SaveGameHandler::WriteBlockValue(AttributeBlock(
        {"isPlayed", "count", "speed", "label", "tint", "spot", "turn", "marks", "mood"}));
    ASSERT_TRUE(value.has_value());
    // The text follows the order of the field list, with count under its custom key. Whole floats
    // keep a ".0" while integers don't, and weight is missing because the list leaves it out,
    // although the field is marked.
    EXPECT_EQ(value->dump(), R"({"isPlayed":true,"times":7,"speed":1.5,"label":"door","tint":"#FF8000FF",)"
                             R"("spot":{"x":1.0,"y":2.0,"z":3.0},"turn":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
                             R"("marks":[4,5],"mood":1})");
}

TEST_F(SaveableProtocolTest, OwnBlockIsTheOnSaveResultAndNothingWhenItReturnsNothing) {
    SaveableDataPair own(SaveableDataPair::DataBlockType::ISaveable, "SaveProbe_own", probe, {});
    EXPECT_EQ(SaveGameHandler::WriteBlockValue(own), (Json{{"opened", true}}));
    probe->saveNothing = true;
    EXPECT_FALSE(SaveGameHandler::WriteBlockValue(own).has_value());
}

TEST_F(SaveableProtocolTest, EmptyFieldListLogsAndWritesAnEmptyObject) {
    auto value = SaveGameHandler::WriteBlockValue(AttributeBlock({}));
    // An empty object is still a value: an optional without one would fail this comparison. That
    // differs from an OnSave that returns nothing.
    EXPECT_EQ(value, Json::object());
    EXPECT_EQ(logs.Count("Empty Fields Data: SaveProbe_key"), 1);
}

TEST_F(SaveableProtocolTest, InitializeSaveablesSkipsGoneAndEmptyBlocksAndWrapsRuntimeOnes) {
    engine::GameObject* other = Spawn("Other");
    auto* flag = other->AddComponent<FlagProbe>();
    flag->isTriggered = true;
    engine::GameObject* doomed = Spawn("Doomed");
    auto* gone = doomed->AddComponent<FlagProbe>();
    auto* silent = Spawn("Silent")->AddComponent<SaveProbe>();
    silent->saveNothing = true;
    // The block for the doomed component is made while it still exists; the component goes
    // afterwards, in the step that follows Destroy. InitializeSaveables then meets an entry in
    // second place whose component is gone.
    std::vector<SaveableDataPair> blocks{
        {SaveableDataPair::DataBlockType::ISaveable, "SaveProbe_a", probe, {}},
        {SaveableDataPair::DataBlockType::Attribute, "FlagProbe_gone", gone, {"isTriggered"}},
        {SaveableDataPair::DataBlockType::ISaveable, "SaveProbe_silent", silent, {}},
        {SaveableDataPair::DataBlockType::Attribute, "FlagProbe_b", flag, {"isTriggered"}},
    };
    engine::Destroy(doomed);
    Step();
    // Two of the four blocks are left, in list order. Without the runtime flag a key holds the
    // bare value.
    EXPECT_EQ(SaveGameHandler::InitializeSaveables(blocks, false).dump(),
              R"({"SaveProbe_a":{"opened":true},"FlagProbe_b":{"isTriggered":true}})");
    // With the flag the value moves into block_data, next to the block type as a number: 0 for a
    // block from OnSave, 1 for a field block.
    EXPECT_EQ(SaveGameHandler::InitializeSaveables(blocks, true).dump(),
              R"({"SaveProbe_a":{"block_type":0,"block_data":{"opened":true}},)"
              R"("FlagProbe_b":{"block_type":1,"block_data":{"isTriggered":true}}})");
}

TEST_F(SaveableProtocolTest, InitializeSaveablesRepeatedKeyKeepsItsPlaceWithTheLastValue) {
    auto* flag = Spawn("Flag")->AddComponent<FlagProbe>();
    flag->isTriggered = true;
    std::vector<SaveableDataPair> blocks{
        {SaveableDataPair::DataBlockType::ISaveable, "Shared_key", probe, {}},
        {SaveableDataPair::DataBlockType::Attribute, "FlagProbe_b", flag, {"isTriggered"}},
        {SaveableDataPair::DataBlockType::Attribute, "Shared_key", flag, {"isTriggered"}},
    };
    // Shared_key first holds the OnSave value and takes the first place. The third block
    // overwrites that value but not its position, so it still comes before FlagProbe_b.
    EXPECT_EQ(SaveGameHandler::InitializeSaveables(blocks, false).dump(),
              R"({"Shared_key":{"isTriggered":true},"FlagProbe_b":{"isTriggered":true}})");
}

// ---- Reading a marked field back --------------------------------------------------------------

struct ReadCase {
    std::string name;
    std::string field;
    Json stored;
    std::string expected;  // the field as written after the restore
};

class SetValueTest : public SaveableProtocolTest, public ::testing::WithParamInterface<ReadCase> {};

// The probe is new for each case, so where a stored value can't be read, the expected text is the
// field's default.
TEST_P(SetValueTest, StoredValueReadsBackByTheFieldsType) {
    const ReadCase& c = GetParam();
    SaveGameHandler::SetValue(*probe, Field(c.field), c.stored);
    auto value = SaveGameHandler::WriteBlockValue(AttributeBlock({c.field}));
    ASSERT_TRUE(value.has_value());
    // A block of one field has one entry, so taking the first works whatever key it is stored
    // under; count, for example, is under "times".
    EXPECT_EQ(value->begin()->dump(), c.expected);
}

// Numbers may be stored as text, but an int takes only whole ones: "1.5" is not cut to 1 and the
// field stays 0. A number read into a string becomes its text, so 4 gives "4". Lists and enums are
// written by WriteBlockValue but not read back by SetValue, so a stored mood of 1 leaves Calm,
// written as 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SetValueTest,
    ::testing::Values(ReadCase{"bool_literal", "isPlayed", true, "true"},
                      ReadCase{"bool_capitalised_text", "isPlayed", "True", "true"},
                      ReadCase{"bool_lower_text", "isPlayed", "true", "true"},
                      ReadCase{"bool_unreadable_keeps", "isPlayed", "yes", "false"},
                      ReadCase{"int_number", "count", 12, "12"},
                      ReadCase{"int_text", "count", "-3", "-3"},
                      ReadCase{"int_fraction_keeps", "count", "1.5", "0"},
                      ReadCase{"float_number", "speed", 2.25, "2.25"},
                      ReadCase{"float_text", "speed", "0.5", "0.5"},
                      ReadCase{"double_text", "weight", "1e3", "1000.0"},
                      ReadCase{"text", "label", "hatch", "\"hatch\""},
                      ReadCase{"text_from_number", "label", 4, "\"4\""},
                      ReadCase{"colour_red", "tint", "#FF0000FF", "\"#FF0000FF\""},
                      ReadCase{"vector", "spot", Json{{"x", 1}, {"y", -2}, {"z", 0.5}}, R"({"x":1.0,"y":-2.0,"z":0.5})"},
                      ReadCase{"rotation", "turn", Json{{"x", 0}, {"y", 1}, {"z", 0}, {"w", 0}},
                               R"({"x":0.0,"y":1.0,"z":0.0,"w":0.0})"},
                      ReadCase{"list_unsupported_keeps", "marks", Json::array({9}), "[]"},
                      ReadCase{"enum_unsupported_keeps", "mood", 1, "0"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(SaveableProtocolTest, OpaqueRedRoundTripsThroughItsHashText) {
    probe->tint = engine::Color(1, 0, 0, 1);
    auto written = SaveGameHandler::WriteBlockValue(AttributeBlock({"tint"}));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ((*written)["tint"], "#FF0000FF");
    // Cleared to zero in all four channels, so the 1 in red and alpha below can only come from the
    // stored text.
    probe->tint = engine::Color(0, 0, 0, 0);
    SaveGameHandler::SetValue(*probe, Field("tint"), (*written)["tint"]);
    EXPECT_EQ(probe->tint.r, 1.0f);
    EXPECT_EQ(probe->tint.g, 0.0f);
    EXPECT_EQ(probe->tint.b, 0.0f);
    EXPECT_EQ(probe->tint.a, 1.0f);
}

// A device language that writes "1,5": the stored "1.5" must still read as one and a half.
class CommaDecimal : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3 means groups of three digits. Under this locale a stream prints
    // 1234 as "1.234", so a point is a separator instead of the decimal mark.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(SaveableProtocolTest, CommaDecimalLocaleChangesNoReadOrWrittenNumber) {
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Copied into a string, because later setlocale calls may overwrite the text the returned
    // pointer refers to.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // Any installed comma-decimal C locale also applies; the C++ one above always does.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;

    SaveGameHandler::SetValue(*probe, Field("speed"), "1.5");
    SaveGameHandler::SetValue(*probe, Field("weight"), 2.75);
    SaveGameHandler::SetValue(*probe, Field("count"), "1234");
    // Results are taken while the comma locale is active but checked after it is restored. An
    // ASSERT that fails leaves the test at once, and would otherwise leave the locale changed for
    // the tests after it.
    const float speed = probe->speed;
    const double weight = probe->weight;
    const int count = probe->count;
    auto written = SaveGameHandler::WriteBlockValue(AttributeBlock({"speed", "weight"}));

    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
    EXPECT_EQ(speed, 1.5f);
    EXPECT_EQ(weight, 2.75);
    EXPECT_EQ(count, 1234);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->dump(), R"({"speed":1.5,"weight":2.75})");
}

}  // namespace
