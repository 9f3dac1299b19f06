/*
 * Checks the data behind the inventory: the key and value pairs a stack carries, the table of item
 * records read from JSON, and the items built from those records. Custom data is completed with
 * two default flags, and its stored form is read leniently, with an error text beside the result.
 * An item takes its ID from the position it is given, and it shares the settings objects of its
 * record by pointer, so a change to one is seen by all holders. The last test loads the bundled
 * table and pins chosen positions.
 */
#include "Core/Base/UI/Inventory/InventoryItem.h"
#include "Core/Base/UI/Inventory/InventoryScriptable.h"
#include "Core/Base/UI/Inventory/Item.h"
#include "Core/Base/UI/Inventory/ItemData.h"

#include "Engine/Core/Assets.h"

#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

using Vorlun::Systems::InventoryScriptable;
using Vorlun::Systems::Item;
using Vorlun::Systems::ItemType;
using Vorlun::UI::ItemData;
using Json = ItemData::Value;

class ItemDataTest : public testhost::EngineTest {};

TEST_F(ItemDataTest, ANewDataHoldsTheTwoDefaultsInOrder) {
    ItemData data;
    // The dump is compared as text, so the order of the keys counts as well as their values.
    EXPECT_EQ(data.data.dump(), R"({"CanUse":true,"CanCombine":true})");
    bool canUse = false;
    EXPECT_TRUE(data.TryToGet("CanUse", canUse));
    EXPECT_TRUE(canUse);

    ItemData fromPairs(std::vector<std::pair<std::string, Json>>{{"Value", "7"}});
    // Three entries: the one given and the two defaults.
    EXPECT_EQ(fromPairs.data.size(), 3u);
    EXPECT_EQ(fromPairs.Get<int>("Value"), 7);
    EXPECT_FALSE(fromPairs.Exist("Tag"));

    ItemData fromDictionary(Json{{"Tag", "blue"}});
    // Built from a dictionary, the given keys come first and the defaults are appended. Built from
    // pairs, the defaults come first, as the round trip test below shows.
    EXPECT_EQ(fromDictionary.data.dump(), R"({"Tag":"blue","CanUse":true,"CanCombine":true})");
}

TEST_F(ItemDataTest, TypedReadsGoThroughTheTextForm) {
    // Holds a text, a whole number, a boolean written as text and a fraction, to read each as
    // another type or as its own.
    ItemData data(std::vector<std::pair<std::string, Json>>{{"Text", "5"}, {"Number", 5}, {"Flag", "false"}, {"Half", 2.5}});
    EXPECT_EQ(data.Get<int>("Text"), 5);
    EXPECT_EQ(data.Get<int>("Number"), 5);
    EXPECT_EQ(data.Get<std::string>("Number"), "5");
    EXPECT_FALSE(data.Get<bool>("Flag")) << "a text \"false\" reads as a boolean";
    // The text form of a boolean is capitalised, unlike the lower-case true in the JSON dump.
    EXPECT_EQ(data.Get<std::string>("CanUse"), "True");
    EXPECT_FLOAT_EQ(data.Get<float>("Half"), 2.5f);

    // Absent keys: the type's default, and none from the indexer.
    int missing = 9;
    // A failed read still assigns: the 9 becomes 0. A caller therefore cannot keep a fallback in
    // the variable and must test the returned bool.
    EXPECT_FALSE(data.TryToGet("Missing", missing));
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(data.Get<int>("Missing"), 0);
    EXPECT_TRUE(data["Missing"].is_null());

    // Setting a key that exists replaces its value, here one of the defaults.
    data.Set("CanUse", false);
    bool canUse = true;
    EXPECT_TRUE(data.TryToGet("CanUse", canUse));
    EXPECT_FALSE(canUse);
}

TEST_F(ItemDataTest, TheStoredFormRoundTripsOverTheDefaults) {
    ItemData data(std::vector<std::pair<std::string, Json>>{{"Value", 3}, {"Path", "Textures/Red"}});
    data.Set("CanUse", false);
    // The pairs are wrapped in a "data" object, and CanUse keeps its first place although it was
    // set last.
    EXPECT_EQ(data.ToJson().dump(), R"({"data":{"CanUse":false,"CanCombine":true,"Value":3,"Path":"Textures/Red"}})");

    std::string error;
    // CanCombine is left out of the stored text and must come back as true from the defaults,
    // while the stored false for CanUse must win over its default.
    auto back = ItemData::FromJson(Json::parse(R"({"data": {"CanUse": false, "Value": 3}})"), error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(back->Get<bool>("CanUse"));
    EXPECT_TRUE(back->Get<bool>("CanCombine"));
    EXPECT_EQ(back->Get<int>("Value"), 3);
}

TEST_F(ItemDataTest, AStoredFormOfTheWrongShapeIsRefusedOrSkipsOnlyTheBadMembers) {
    std::string error;
    // A list at the top, a list under "data", no "data" at all and a bare string: in none of them
    // is there an object to read pairs from.
    for (const char* text : {R"([1, 2])", R"({"data": [1]})", R"({"value": {}})", R"("data")"}) {
        EXPECT_EQ(ItemData::FromJson(Json::parse(text), error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // Nested values are dropped by name and plain ones kept, so a result and an error text can
    // come together. Whether the load failed is told by the pointer, not by the error.
    auto partial = ItemData::FromJson(Json::parse(R"({"data": {"Value": 4, "Bad": {"x": 1}, "List": [1], "Tag": "t"}})"), error);
    ASSERT_NE(partial, nullptr);
    EXPECT_NE(error.find("\"Bad\""), std::string::npos) << error;
    EXPECT_NE(error.find("\"List\""), std::string::npos) << error;
    EXPECT_EQ(partial->Get<int>("Value"), 4);
    EXPECT_EQ(partial->Get<std::string>("Tag"), "t");
    EXPECT_FALSE(partial->Exist("Bad"));
}

class ItemDatabaseTest : public testhost::EngineTest {};

TEST_F(ItemDatabaseTest, RecordsLoadWithTheirDefaultsAndItemsShareTheirSettings) {
    // The first record calls itself 40 but stands at position 0, and the second gives only a
    // title, so everything else in it must come from defaults.
    const auto fields = engine::JsonValue::parse(R"({"ItemDatabase": [
        {"Title": "Revolver Bullets", "ID": 40, "itemType": 4, "itemToggles": {"isStackable": true},
         "itemSettings": {"maxStackAmount": 36}, "combineSettings": [{"combineWithID": 0, "resultCombineID": -1}]},
        {"Title": "Lamp Oil"}]})");
    auto table = std::make_shared<InventoryScriptable>();
    engine::LoadContext ctx;
    ctx.file = "Tables/Items.json";
    engine::Assets::ReadFields(*table, fields, ctx);
    // Loading problems are collected in the context, so it has to be checked before the records
    // are used.
    ASSERT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    ASSERT_EQ(table->ItemDatabase.size(), 2u);

    const auto& bullets = table->ItemDatabase[0];
    EXPECT_EQ(bullets.itemType, ItemType::Bullets);
    EXPECT_TRUE(bullets.itemToggles->isStackable);
    EXPECT_FALSE(bullets.itemToggles->isUsable);
    EXPECT_EQ(bullets.itemSettings->maxStackAmount, 36);
    EXPECT_EQ(bullets.itemSettings->useSwitcherID, -1) << "unset numbers keep their defaults";
    ASSERT_EQ(bullets.combineSettings->size(), 1u);
    EXPECT_EQ((*bullets.combineSettings)[0].resultCombineID, -1);
    const auto& oil = table->ItemDatabase[1];
    // The oil record names no sounds, toggles or combinations, yet those objects must exist, so
    // readers can follow the pointers without a check.
    EXPECT_FLOAT_EQ(oil.itemSounds->useVolume, 1.0f);
    EXPECT_TRUE(oil.combineSettings->empty());
    EXPECT_NE(oil.itemToggles, bullets.itemToggles) << "each record has its own switches";

    Item first(5, bullets);
    Item second(6, bullets);
    EXPECT_EQ(first.ID, 5) << "the position given, not the record's own number";
    EXPECT_EQ(first.Title, "Revolver Bullets");
    // These compare pointers: both items hold the very object of the record, not equal copies.
    EXPECT_EQ(first.Toggles, second.Toggles);
    EXPECT_EQ(first.Toggles, bullets.itemToggles);
    EXPECT_EQ(first.CombineSettings, bullets.combineSettings);
    // The reference is const, but the object behind the pointer is not, so this write changes the
    // record and both items at once.
    bullets.itemToggles->isUsable = true;
    EXPECT_TRUE(second.Toggles->isUsable) << "both items see the record's one set of switches";

    // The clone is shallow: it is a new record that still points at the same switches and
    // combinations, so editing those through it alters the source.
    auto clone = bullets.Clone();
    EXPECT_EQ(clone.Title, bullets.Title);
    EXPECT_EQ(clone.itemToggles, bullets.itemToggles);
    EXPECT_EQ(clone.combineSettings, bullets.combineSettings);

    Item placeholder;
    // Zero is also a real position, the Revolver's in the bundled table, so this ID alone does not
    // mark an item as unset.
    EXPECT_EQ(placeholder.ID, 0);
    Vorlun::Systems::InventoryItem entry(std::make_shared<Item>(first), nullptr);
    EXPECT_EQ(entry.item->ID, 5);
    // Null custom data stays null; no defaults are put in its place.
    EXPECT_EQ(entry.customData, nullptr);
}

}  // namespace

namespace {

// The bundled database: positions are item IDs, so money must sit at 40 and the held items'
// inventory IDs must name what the rig expects.
TEST_F(ItemDatabaseTest, TheBundledDatabasePlacesEachItemAtItsID) {
    auto db = engine::Assets::Load<InventoryScriptable>("Tables/Items");
    ASSERT_NE(db, nullptr) << logs.Dump();
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
    // Stops the test on a short table, as the loop below indexes up to position 40.
    ASSERT_EQ(db->ItemDatabase.size(), 41u);
    struct Expected {
        size_t id;
        const char* title;
        bool stackable;
        int maxStack;
        int switcherID;
    };
    // Minus one is what a record without a switcher number reads as. A maximum of 0 is not tied to
    // items that cannot stack, since Money has it too.
    for (const Expected& e : {Expected{0, "Revolver", false, 0, 2}, Expected{1, "Revolver Bullets", true, 36, -1},
                              Expected{2, "Crowbar", false, 0, 3}, Expected{5, "Battery Flashlight", false, 0, 4},
                              Expected{9, "Candle", false, 0, 6}, Expected{16, "Patched Cable", false, 0, -1},
                              Expected{40, "Money", true, 0, -1}}) {
        const auto& record = db->ItemDatabase[e.id];
        // Adds the title to each failure, which would otherwise not tell which row of the loop it
        // came from.
        SCOPED_TRACE(e.title);
        EXPECT_EQ(record.Title, e.title);
        EXPECT_EQ(record.itemToggles->isStackable, e.stackable);
        EXPECT_EQ(record.itemSettings->maxStackAmount, e.maxStack);
        EXPECT_EQ(record.itemSettings->useSwitcherID, e.switcherID);
    }
    EXPECT_EQ(db->ItemDatabase[9].useActionType, Vorlun::Systems::ItemAction::ItemValue);
    ASSERT_EQ(db->ItemDatabase[14].combineSettings->size(), 1u);
    // The result is again a position: the only combination of record 14 yields 16, the Patched
    // Cable checked above.
    EXPECT_EQ((*db->ItemDatabase[14].combineSettings)[0].resultCombineID, 16);
}

}  // namespace
