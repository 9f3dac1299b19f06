/*
 * Checks the path of a text from a table asset through TextsSource to a component's label. A test
 * builds a table and gives it to a source, which loads it on becoming active; the text is then
 * read by a direct GetText or by a LabelReader that subscribes and reads again on each load.
 * IsInitialized, OnInitTexts and the look-ups belong to the class and not to one source, so the
 * order of creating, enabling and subscribing decides what a test sees. Bad rows, a missing asset
 * and the table that ships with the game are covered too.
 */
#include "Core/Base/UI/Game/HudTextTypes.h"
#include "Core/Base/UI/Game/TextsSource.h"

#include "Engine/Core/Assets.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

using Vorlun::Systems::TextData;
using Vorlun::Systems::TextsSource;
using Vorlun::Systems::TextTableScriptable;

// A component that reads one label whenever the table is ready, as HUD components do.
class LabelReader : public engine::Component {
public:
    std::string label;
    // Counts the callback's runs, which tells a second load from a label that merely stayed the
    // same.
    int calls = 0;
};

class TextsSourceTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterHudTextTypes();
        // LabelReader exists only in these tests, so the HUD registration above can't cover it.
        engine::TypeRegistry::Get().Add<LabelReader>("TextsSourceTestLabelReader");
    }

    // Keeps the rows as given, duplicates and empty keys included, so that a test can build a
    // table that breaks the key rules.
    static std::shared_ptr<TextTableScriptable> Table(std::vector<TextData> rows) {
        auto table = std::make_shared<TextTableScriptable>();
        table->textTables = std::move(rows);
        return table;
    }

    // Assigns the asset while the object is off, because switching it on starts the load. A null
    // asset is allowed and gives the error case.
    TextsSource* MakeSource(std::shared_ptr<Vorlun::Systems::TextTableAsset> asset) {
        engine::GameObject* o = Spawn("Texts");
        o->SetActive(false);
        auto* source = o->AddComponent<TextsSource>();
        source->textTableAsset = std::move(asset);
        o->SetActive(true);
        return source;
    }

    // Subscribes with the reader as owner, which ties the callback to the reader's life. The
    // lambda copies key and fallback because it runs again long after this call returns. With a
    // loaded source, or with none in the scene, the reader has already been called once on return.
    LabelReader* MakeReader(const std::string& key, const std::string& fallback) {
        auto* reader = Spawn("Reader")->AddComponent<LabelReader>();
        TextsSource::Subscribe(*reader, [reader, key, fallback] {
            reader->label = TextsSource::GetText(key, fallback);
            ++reader->calls;
        });
        return reader;
    }
};

TEST_F(TextsSourceTest, LookUpsFallBackToTheCallersDefault) {
    // One row for each outcome: a usable text, an empty text and a text that converts to a number.
    MakeSource(Table({{"Interact.Use", "Benutzen", false}, {"Empty", "", false}, {"Number", "12", false}}));

    EXPECT_EQ(TextsSource::GetText("Interact.Use", "Use"), "Benutzen");
    EXPECT_EQ(TextsSource::GetText("Missing", "Use"), "Use");
    EXPECT_EQ(TextsSource::GetText("Empty", "Fallback"), "Fallback") << "an empty text gives the default";
    EXPECT_EQ(TextsSource::GetText("Empty"), "") << "without a default the empty text itself";
    EXPECT_EQ(TextsSource::GetText("Missing"), "");

    EXPECT_EQ(TextsSource::GetText<int>("Number"), 12);
    EXPECT_EQ(TextsSource::GetText<int>("Interact.Use"), 0) << "an unconvertible text gives T's default";
    EXPECT_EQ(TextsSource::GetText<int>("Missing"), 0);
    // With a type other than string the given default is for missing keys only: "Missing" gives 7,
    // while "Empty" is found and its text converts to 0.
    EXPECT_EQ(TextsSource::GetText<int>("Missing", 7), 7);
    EXPECT_EQ(TextsSource::GetText<int>("Empty", 7), 0) << "a found key converts even when empty";
    // Strings keep the rule of the plain look-up, where an empty text gives the default.
    EXPECT_EQ(TextsSource::GetText<std::string>("Empty", "x"), "x");
    EXPECT_EQ(TextsSource::GetText<std::string>("Number", "x"), "12");
    // Neither a missing key nor a failed conversion is logged as an error.
    EXPECT_TRUE(logs.Errors().empty());
}

TEST_F(TextsSourceTest, WithoutASourceEveryLookUpGivesItsDefaultAndSubscribersRunAtOnce) {
    // No source will ever load here, so a subscriber left waiting would never show its default.
    auto* reader = MakeReader("Interact.Use", "Use");
    EXPECT_EQ(reader->calls, 1);
    EXPECT_EQ(reader->label, "Use");
    EXPECT_EQ(TextsSource::GetText<int>("Interact.Use", 3), 3);
    // Still false, so the reader's call didn't come from a load.
    EXPECT_FALSE(TextsSource::IsInitialized);
    EXPECT_TRUE(logs.Errors().empty()) << "a missing source is not an error for look-ups";
}

TEST_F(TextsSourceTest, SubscribersAreCalledOnEachLoadAndAtOnceAfterTheFirst) {
    // The source object exists but has not loaded yet: subscribers wait for it.
    engine::GameObject* o = Spawn("Texts");
    o->SetActive(false);
    auto* source = o->AddComponent<TextsSource>();
    source->textTableAsset = Table({{"Interact.Take", "Nehmen", false}});
    auto* early = MakeReader("Interact.Take", "Take");
    EXPECT_EQ(early->calls, 0);

    o->SetActive(true);
    EXPECT_TRUE(TextsSource::IsInitialized);
    EXPECT_EQ(early->calls, 1);
    EXPECT_EQ(early->label, "Nehmen");

    auto* late = MakeReader("Interact.Take", "Take");
    EXPECT_EQ(late->calls, 1) << "a subscriber after the load is called at once";
    EXPECT_EQ(late->label, "Nehmen");

    // Enabling the source again loads the table it holds by then, so both readers go from one call
    // to two, whether they subscribed before or after the first load.
    source->SetEnabled(false);
    source->textTableAsset = Table({{"Interact.Take", "Prendre", false}});
    source->SetEnabled(true);
    EXPECT_EQ(early->calls, 2);
    EXPECT_EQ(late->calls, 2);
    EXPECT_EQ(early->label, "Prendre");
}

TEST_F(TextsSourceTest, SubscribersOfDestroyedComponentsAreNeverCalledAgain) {
    auto* source = MakeSource(Table({{"Interact.Take", "Nehmen", false}}));
    auto* kept = MakeReader("Interact.Take", "Take");
    auto* gone = MakeReader("Interact.Take", "Take");
    // A Ref can tell that its object is gone; the plain pointer can't.
    engine::Ref<LabelReader> goneRef = gone;
    engine::Destroy(&gone->gameObject());
    // The destruction takes effect in this step. If it didn't, the reload below would prove
    // nothing, hence the ASSERT.
    Step();
    ASSERT_FALSE(goneRef.IsValid());

    // Reloading would touch freed memory if the destroyed reader's callback still ran (ASan).
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_EQ(kept->calls, 2);
    // Two readers subscribed and one is left: the dead entry is removed from the list, not just
    // skipped.
    EXPECT_EQ(TextsSource::OnInitTexts.Count(), 1);
}

TEST_F(TextsSourceTest, DuplicateAndEmptyKeysKeepTheFirstTextAndAreLogged) {
    auto table = Table({{"A", "first", true}, {"A", "second", false}, {"", "orphan", false}, {"B", "b", false}});
    auto loaded = table->GetTextTable();
    // Four rows give two entries, as the second "A" and the row without a key are dropped.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded["A"].Text, "first");
    EXPECT_TRUE(loaded["A"].IsUppercase) << "the flag is carried, not applied";
    EXPECT_TRUE(logs.Contains("\"A\" appears twice"));
    EXPECT_TRUE(logs.Contains("without a key"));

    EXPECT_EQ(table->GetText("A"), "first");
    EXPECT_EQ(table->GetText("a"), "") << "keys are case-sensitive";

    MakeSource(table);
    EXPECT_EQ(TextsSource::GetText("A", "x"), "first");
    EXPECT_EQ(TextsSource::GetText("B", "x"), "b");
}

TEST_F(TextsSourceTest, ASourceWithoutAnAssetLogsAndGivesDefaults) {
    // Subscribed before any source exists, so the label already holds the default, and the failed
    // load must not change it.
    auto* reader = MakeReader("Interact.Use", "Use");
    MakeSource(nullptr);
    EXPECT_TRUE(logs.Contains("No text table asset"));
    EXPECT_EQ(reader->label, "Use");
    EXPECT_EQ(TextsSource::GetText("Interact.Use", "Use"), "Use");
}

TEST_F(TextsSourceTest, AWrongTypeInATableRowIsOneErrorAndLosesOnlyThatValue) {
    // Row 0 has a number for Text, row 1 a string for IsUppercase, and row 2 is right: two errors,
    // but three rows.
    const auto fields = engine::JsonValue::parse(R"({"textTables": [
        {"Key": "Interact.Use", "Text": 5, "IsUppercase": false},
        {"Key": "Interact.Take", "Text": "Nehmen", "IsUppercase": "yes"},
        {"Key": "Interact.Drag", "Text": "Ziehen", "IsUppercase": true}]})");
    TextTableScriptable table;
    engine::LoadContext ctx;
    // The file name turns up in the error text below, in front of the field's path.
    ctx.file = "Tables/Texts.json";
    engine::Assets::ReadFields(table, fields, ctx);
    ASSERT_EQ(ctx.errors.size(), 2u) << "one per bad value";
    EXPECT_NE(ctx.errors.front().find("Tables/Texts.json, field \"textTables[0].Text\""), std::string::npos) << ctx.errors.front();
    ASSERT_EQ(table.textTables.size(), 3u);
    // The bad flag stays false, while the text of the same row is kept, as the look-up of "Nehmen"
    // shows.
    EXPECT_FALSE(table.textTables[1].IsUppercase);

    MakeSource(std::make_shared<TextTableScriptable>(table));
    // The rejected 5 left an empty text, so the key is found but the caller's default is shown.
    EXPECT_EQ(TextsSource::GetText("Interact.Use", "Use"), "Use");
    EXPECT_EQ(TextsSource::GetText("Interact.Take", "Take"), "Nehmen");
    EXPECT_EQ(TextsSource::GetText("Interact.Drag", "Drag"), "Ziehen");
}

TEST_F(TextsSourceTest, TheShippedTableHoldsTheEnglishDefaults) {
    auto table = engine::Assets::Load<TextTableScriptable>("Tables/Texts");
    ASSERT_NE(table, nullptr);
    auto loaded = table->GetTextTable();
    EXPECT_EQ(loaded["Objective.Multiple"].Text, "You have new objectives, press [Inventory] to check it.");
    EXPECT_EQ(loaded["Interact.BackpacksMax"].Text, "You can't carry more backpacks!");
    // The placeholders are part of the stored text; loading doesn't fill them in.
    EXPECT_EQ(loaded["GameUI.BagCapacity"].Text, "Capacity {0}/{1}");
    // An exact count, so adding a key to the table or removing one means changing this number as
    // well.
    EXPECT_EQ(loaded.size(), 30u);
    EXPECT_FALSE(logs.Contains("appears twice"));
}

}  // namespace
