#include "Sdk/TiledMapEditor/TiledMapParser.h"

#include "Sdk/TiledMapEditor/TiledResourceManager.h"

#include "Engine/Core/Assets.h"
#include "Engine/Storage/Files.h"
#include "tests/Engine/Storage/CommaLocale.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {

using Brisel::Sdk::TiledMap;
using Brisel::Sdk::TiledMapParser;
using Brisel::Sdk::TiledResourceManager;
using Properties = std::map<std::string, std::string>;

// The fixture's resources are copied to a folder of the test's own, so a test may delete or add
// files, and a file may sit just outside the resources root.
class TiledMapParserTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        testhost::EngineTest::SetUp();
        resources = tempRoot / "Resources";
        std::filesystem::create_directories(resources);
        std::filesystem::copy(std::filesystem::path(SHIPWRECK_FIXTURES_DIR) / "TiledMap", resources / "TiledMap",
                              std::filesystem::copy_options::recursive);
        engine::Assets::SetRoot(resources);
    }

    std::string MapText(const char* name = "Harbour") const {
        auto text = engine::Files::ReadText(resources / "TiledMap" / "Maps" / (std::string(name) + ".json"));
        EXPECT_TRUE(text.Ok()) << text.status.message;
        return text.value;
    }

    std::filesystem::path resources;
};

TEST_F(TiledMapParserTest, ReadsTheEditorsMapWithTwoExternalTilesets) {
    // Property values must not take the device's decimal comma.
    CommaLocale comma;
    std::string error;
    const auto map = TiledMapParser::Parse("Harbour", MapText(), error);
    ASSERT_TRUE(map) << error;

    EXPECT_EQ(map->Height, 320);  // 10 rows of 32 px
    EXPECT_EQ(map->Width, 48);    // 3 columns of 16 px

    // The tile layer inside the group layer is not a tile layer of the map.
    ASSERT_EQ(map->TileLayers.size(), 1u);
    const auto& ground = map->TileLayers[0];
    EXPECT_EQ(ground.Width, 3);
    EXPECT_EQ(ground.Height, 10);
    EXPECT_EQ(ground.Data(0, 9), 1u);  // top-left of the document
    EXPECT_EQ(ground.Data(2, 9), 3u);
    EXPECT_EQ(ground.Data(0, 8), 4u);  // second row from the top
    EXPECT_EQ(ground.Data(0, 0), 4u);  // bottom-left
    EXPECT_EQ(ground.Data(1, 0), 101u);
    // Both flip flags set: the id keeps all 32 bits.
    EXPECT_EQ(ground.Data(2, 0), 0xC0000001u);

    // Objects of the object layer and of the one inside the group, in document order.
    ASSERT_EQ(map->Objects.size(), 3u);
    const auto& door = map->Objects[0];
    EXPECT_FLOAT_EQ(door.X, 24.0f);
    EXPECT_FLOAT_EQ(door.Y, 280.0f);
    EXPECT_FLOAT_EQ(door.RotationZ, -90.0f);
    // Own properties keep whatever type they had, as bare, culture-free text.
    EXPECT_EQ(door.CustomProperties,
              (Properties{{"count", "3"}, {"kind", "door"}, {"locked", "true"}, {"weight", "1.5"}}));

    // Horizontally flipped tile object: it still gets the tile's string properties; its own "loot"
    // wins, and its own int "hp" stays while the tileset's int "hp" was dropped.
    const auto& crate = map->Objects[1];
    EXPECT_FLOAT_EQ(crate.X, 16.0f);
    EXPECT_FLOAT_EQ(crate.Y, 256.0f);
    EXPECT_FLOAT_EQ(crate.RotationZ, 0.0f);
    EXPECT_EQ(crate.CustomProperties, (Properties{{"hp", "9"}, {"loot", "silver"}, {"name", "crate"}}));

    const auto& lamp = map->Objects[2];
    EXPECT_FLOAT_EQ(lamp.X, 8.5f);
    EXPECT_FLOAT_EQ(lamp.Y, 0.0f);
    EXPECT_FLOAT_EQ(lamp.RotationZ, 45.0f);
    EXPECT_EQ(lamp.CustomProperties, (Properties{{"surface", "grass"}}));

    EXPECT_EQ(logs.Count("[TiledMap] Property <hardness> has type <int>, now only support <string>, property will "
                         "be ignored"),
              1);
    EXPECT_EQ(logs.Count("[TiledMap] Property <hp> has type <int>"), 1);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(TiledMapParserTest, TwoMapsOfOneTilesetReadItOnce) {
    std::string error;
    const auto first = TiledMapParser::Parse("Harbour", MapText(), error);
    ASSERT_TRUE(first) << error;
    auto& cache = TiledResourceManager::TileSets();
    ASSERT_EQ(cache.size(), 2u);
    ASSERT_TRUE(cache.contains("Terrain"));
    ASSERT_TRUE(cache.contains("Tilesets/Props"));
    const auto terrain = cache.at("Terrain");

    // Gone from disk: a second read of the files would fail the second map.
    std::filesystem::remove(resources / "TiledMap" / "Terrain.json");
    std::filesystem::remove(resources / "TiledMap" / "Tilesets" / "Props.json");
    logs.Clear();
    const auto second = TiledMapParser::Parse("Harbour again", MapText(), error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(cache.at("Terrain"), terrain);
    EXPECT_EQ(second->Objects[1].CustomProperties, first->Objects[1].CustomProperties);
    EXPECT_EQ(logs.Count("Property <"), 0);  // the tilesets' warnings came with the one read
}

TEST_F(TiledMapParserTest, LayerDataGoesBottomRowFirst) {
    const auto layer = nlohmann::ordered_json::parse(R"({"type": "tilelayer", "width": 3, "height": 2,
        "data": [1, 2, 3, 4, 5, 6, 99]})");
    const auto noData = nlohmann::ordered_json::parse(R"({"type": "tilelayer", "width": 3, "height": 2})");
    const auto nullData = nlohmann::ordered_json::parse(R"({"type": "tilelayer", "width": 3, "height": 2, "data": null})");
    std::string error;
    const auto layers = TiledMapParser::ParseTileLayers({&noData, &layer, &nullData}, error);
    ASSERT_TRUE(layers) << error;
    ASSERT_EQ(layers->size(), 1u);  // layers without data are left out
    const auto& data = (*layers)[0].Data;
    EXPECT_EQ(data(0, 1), 1u);
    EXPECT_EQ(data(2, 1), 3u);
    EXPECT_EQ(data(0, 0), 4u);
    EXPECT_EQ(data(2, 0), 6u);  // the entry beyond width x height is not read
}

struct SourceCase {
    const char* name;
    const char* source;
    const char* path;
};

class TiledResourcePathTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(TiledResourcePathTest, DropsExtensionAndParentSteps) {
    EXPECT_EQ(TiledResourceManager::ResourcePath(GetParam().source), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, TiledResourcePathTest,
    ::testing::Values(SourceCase{"beside the map", "Terrain.json", "TiledMap/Terrain"},
                      SourceCase{"one folder up", "../Tilesets/Props.json", "TiledMap/Tilesets/Props"},
                      SourceCase{"two folders up", "../../Props.json", "TiledMap/Props"},
                      SourceCase{"every extension", "a.json/b.json", "TiledMap/a/b"},
                      // One pass: what the removal joins up stays, and the root check refuses it.
                      SourceCase{"joined parent step", "....//Secret.json", "TiledMap/../Secret"}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// A map that reads, changed by each case into a malformed one.
constexpr const char* SmallMap = R"({
  "height": 2, "width": 3, "tileheight": 32, "tilewidth": 16, "infinite": false,
  "tilesets": [{"firstgid": 1, "source": "Terrain.json"}, {"firstgid": 101, "source": "../Tilesets/Props.json"}],
  "layers": [
    {"type": "tilelayer", "name": "Ground", "width": 3, "height": 2, "data": [1, 2, 3, 4, 5, 6]},
    {"type": "objectgroup", "name": "Spawns", "objects": [{"gid": 102, "x": 0, "y": 0}]}
  ]
})";

struct MalformedCase {
    const char* name;
    std::function<void(nlohmann::ordered_json&)> edit;
    const char* expected;     // in the error, after the map's name
    const char* text = nullptr;  // the whole document instead of an edit of SmallMap
    // A file put beside the resources, relative to the test's folder.
    const char* extraFile = nullptr;
    const char* extraText = nullptr;
};

class TiledMapMalformedTest : public TiledMapParserTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(TiledMapMalformedTest, FailsWithOneErrorNamingMapAndMember) {
    const MalformedCase& c = GetParam();
    if (c.extraFile) {
        ASSERT_TRUE(engine::Files::WriteTextAtomic(tempRoot / c.extraFile, c.extraText));
    }
    std::string text = c.text ? c.text : std::string();
    if (!c.text) {
        auto doc = nlohmann::ordered_json::parse(SmallMap);
        c.edit(doc);
        text = doc.dump();
    }
    std::string error;
    EXPECT_FALSE(TiledMapParser::Parse(c.name, text, error));
    const std::string expected = std::string("map \"") + c.name + "\": " + c.expected;
    EXPECT_NE(error.find(expected), std::string::npos) << error;
    ASSERT_EQ(logs.Errors().size(), 1u) << logs.Dump();
    EXPECT_EQ(logs.Errors()[0], "[TiledMapParser] " + error);
}

using Doc = nlohmann::ordered_json;

INSTANTIATE_TEST_SUITE_P(
    Maps, TiledMapMalformedTest,
    ::testing::Values(
        MalformedCase{"infinite", [](Doc& m) { m["infinite"] = true; },
                      "TiledMapParser now doesn't support infinity map"},
        MalformedCase{"no tilewidth", [](Doc& m) { m.erase("tilewidth"); }, "\"tilewidth\" is missing"},
        MalformedCase{"negative tile height", [](Doc& m) { m["tileheight"] = -32; },
                      "\"tileheight\" is -32, outside 0 to 65536"},
        MalformedCase{"size as text", [](Doc& m) { m["width"] = "3"; }, "\"width\" is not an integer"},
        MalformedCase{"100000 x 100000",
                      [](Doc& m) {
                          m["width"] = m["height"] = 100000;
                          m["layers"][0]["width"] = m["layers"][0]["height"] = 100000;
                      },
                      "\"height\" is 100000, outside 0 to 65536"},
        // Within the bound per side, but 14 GB of cells: refused before anything is allocated.
        MalformedCase{"60000 x 60000 layer",
                      [](Doc& m) { m["layers"][0]["width"] = m["layers"][0]["height"] = 60000; },
                      "\"layers[0].data\" has 6 tile ids, fewer than width 60000 x height 60000"},
        MalformedCase{"short data", [](Doc& m) { m["layers"][0]["data"].erase(5); },
                      "\"layers[0].data\" has 5 tile ids, fewer than width 3 x height 2"},
        MalformedCase{"base64 data",
                      [](Doc& m) {
                          m["layers"][0]["encoding"] = "base64";
                          m["layers"][0]["data"] = "AQAAAAIAAAADAAAABAAAAAUAAAAGAAAA";
                      },
                      "\"layers[0].data\" is not an array of integers"},
        MalformedCase{"negative tile id", [](Doc& m) { m["layers"][0]["data"][4] = -1; },
                      "\"layers[0].data[4]\" is not a tile id"},
        MalformedCase{"gid as text", [](Doc& m) { m["layers"][1]["objects"][0]["gid"] = "102"; },
                      "\"layers[1].objects[0].gid\" is not an unsigned 32-bit integer"},
        MalformedCase{"property without value",
                      [](Doc& m) { m["layers"][1]["objects"][0]["properties"] = Doc::parse(R"([{"name": "a"}])"); },
                      "\"layers[1].objects[0].properties[0].value\" is missing"},
        MalformedCase{"embedded tileset",
                      [](Doc& m) {
                          m["tilesets"][0] = Doc::parse(R"({"firstgid": 1, "name": "Inline", "tiles": []})");
                      },
                      "\"tilesets[0].source\" is missing"},
        MalformedCase{"missing tileset", [](Doc& m) { m["tilesets"][1]["source"] = "../Tilesets/Gone.json"; },
                      "Can't load tileSet <TiledMap/Tilesets/Gone>"},
        // The file exists, one folder above the resources root: it must not be read.
        MalformedCase{"escaping source", [](Doc& m) { m["tilesets"][1]["source"] = "....//....//Secret.json"; },
                      "Can't load tileSet <TiledMap/../../Secret>", nullptr, "Secret.json",
                      R"({"tiles": [{"id": 1, "properties": [{"name": "a", "type": "string", "value": "b"}]}]})"},
        MalformedCase{"escaping by backslashes",
                      [](Doc& m) { m["tilesets"][1]["source"] = "..\\..\\Secret.json"; },
                      "Can't load tileSet <TiledMap/..\\..\\Secret>", nullptr, "Secret.json", R"({"tiles": []})"},
        MalformedCase{"broken tileset", [](Doc& m) { m["tilesets"][1]["source"] = "Broken.json"; },
                      "tileset <TiledMap/Broken>: not valid JSON", nullptr, "Resources/TiledMap/Broken.json",
                      "{\"tiles\": [{\"id\": "},
        MalformedCase{"not JSON", nullptr, "not valid JSON at line 1", "height=10\nwidth=3"},
        MalformedCase{"not an object", nullptr, "the document is not a JSON object", "[1, 2, 3]"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(TiledMapParserTest, AFailureKeepsTheTilesetsReadBeforeIt) {
    auto doc = nlohmann::ordered_json::parse(SmallMap);
    doc["tilesets"][1]["source"] = "Gone.json";
    std::string error;
    ASSERT_FALSE(TiledMapParser::Parse("Half", doc.dump(), error));
    EXPECT_TRUE(TiledResourceManager::TileSets().contains("Terrain"));
    EXPECT_FALSE(TiledResourceManager::TileSets().contains("Gone"));

    // The missing one is looked for again next time.
    ASSERT_TRUE(engine::Files::WriteTextAtomic(resources / "TiledMap" / "Gone.json", R"({"tiles": []})"));
    EXPECT_TRUE(TiledMapParser::Parse("Whole", doc.dump(), error)) << error;
}

TEST_F(TiledMapParserTest, ALaterTilesetWinsOnTheSameGlobalId) {
    // Props from 3: its tile 1 and Terrain's tile 3 both land on global id 4.
    auto doc = nlohmann::ordered_json::parse(SmallMap);
    doc["tilesets"][1]["firstgid"] = 3;
    std::string error;
    const auto properties = TiledMapParser::GetTileProperties(doc, error);
    ASSERT_TRUE(properties) << error;
    ASSERT_TRUE(properties->contains(1));
    ASSERT_TRUE(properties->contains(4));
    EXPECT_EQ(properties->at(1)->at("surface"), "grass");
    EXPECT_EQ(*properties->at(4), (Properties{{"loot", "scrap"}, {"name", "crate"}}));
    // Shared with the cache, not copied.
    EXPECT_EQ(properties->at(1), TiledResourceManager::TileSets().at("Terrain")->CustomPropertiesByTile.at(0));
}

}  // namespace
