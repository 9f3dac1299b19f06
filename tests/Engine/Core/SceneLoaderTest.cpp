/*
 * Loads scenes, templates and assets from JSON and checks both what gets built and what is
 * reported when the input is wrong. SceneLoaderTest registers the reflected types, points Assets
 * at the fixtures and gives the runtime a scene list, which has to happen before a scene is loaded
 * by name. HostileSceneTest feeds JSON straight to SceneLoader::LoadJson and reads the returned
 * report, while SceneFileTest writes real files and reads the log. The rule running through the
 * error tests is that a bad value costs only itself, but an unreadable file leaves the current
 * scene in place.
 */
#include "Engine/Core/Assets.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Core/TypeRegistry.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <ostream>

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

class LootTable : public engine::Asset {
public:
    std::vector<std::string> items;
    float weight = 0;
    static void Reflect(engine::TypeBuilder<LootTable>& type) {
        // The strings are the keys used in the JSON files, so renaming one breaks the fixtures
        // even if the member keeps its name.
        type.Field("items", &LootTable::items);
        type.Field("weight", &LootTable::weight);
    }
};

// The one-byte base matters: 257 cut down to a byte would be 1, a valid Scared, so the loader has
// to check the range before it converts.
enum class Mood : std::uint8_t { Calm = 0, Scared = 1 };

class Health : public engine::Component {
public:
    int health = 100;
    Mood mood = Mood::Calm;
    std::vector<float> marks;
    float speed = 1;
    std::string title;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Health> door;
    std::shared_ptr<LootTable> table;
    // Left out of Reflect on purpose of counting: no scene file can set it, so it holds just the
    // number of OnStart calls.
    int starts = 0;
    void OnStart() override { ++starts; }
    static void Reflect(engine::TypeBuilder<Health>& type) {
        type.Field("health", &Health::health);
        // A value outside this range draws a warning, not an error, as the speed of -1 in
        // BadValues shows.
        type.Field("speed", &Health::speed).Range(0.0001, 100);
        type.Field("title", &Health::title);
        type.Field("target", &Health::target);
        type.Field("door", &Health::door);
        type.Field("table", &Health::table);
        type.Field("mood", &Health::mood);
        type.Field("marks", &Health::marks);
    }
};

class SceneLoaderTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TypeRegistry::Get().Add<LootTable>("LootTable");
        engine::TypeRegistry::Get().Add<Health>("Health");
        engine::Assets::SetRoot(SHIPWRECK_FIXTURES_DIR);
        std::vector<engine::SceneEntry> list;
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an
        // empty scene list.
        ASSERT_TRUE(engine::SceneLoader::ReadSceneList("Scenes/List", list, error)) << error;
        engine::Runtime::Get().SetSceneRegistry(list);
    }
};

TEST_F(SceneLoaderTest, LoadsObjectsComponentsReferencesAssetsAndTemplates) {
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("Basic"));
    // OnStart runs in a frame, not during the load, so starts is 1 only after this step.
    Step();
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
    auto& rt = engine::Runtime::Get();
    auto* player = rt.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->transform().position() == engine::Vector3(1, 2, 3));
    auto* h = player->GetComponent<Health>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->health, 80);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->title, "Survivor");
    EXPECT_EQ(h->starts, 1);
    ASSERT_TRUE(h->target.IsValid());
    EXPECT_EQ(h->target->name(), "Exit");
    EXPECT_EQ(h->target->layer(), engine::Layers::NameToLayer("Interact"));
    // The reference resolves although its object is inactive; the door below shows the same for a
    // disabled component.
    EXPECT_FALSE(h->target->activeSelf());
    ASSERT_TRUE(h->door.IsValid());
    EXPECT_EQ(h->door->gameObject().Path(), "Exit/Door");
    EXPECT_FALSE(h->door->enabled());
    ASSERT_TRUE(h->table);
    EXPECT_EQ(h->table->items, (std::vector<std::string>{"scrap", "battery"}));
    EXPECT_EQ(h->table, engine::Assets::Load<LootTable>("Tables/Loot"));  // one object per path
    EXPECT_NE(player->Find("Camera"), nullptr);

    auto* crate = rt.Find("Crate A");
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->transform().position() == engine::Vector3(5, 0, 0));
    auto* crateHealth = crate->GetComponent<Health>();
    EXPECT_EQ(crateHealth->health, 30);
    EXPECT_EQ(crateHealth->target.Get(), crate->Find("Lid"));  // template-local id
    // The crate's own health is 30 and its lid's is 7, so values inside a template land on the
    // right object.
    EXPECT_EQ(crate->Find("Lid")->GetComponent<Health>()->health, 7);
}

TEST_F(SceneLoaderTest, WrongValuesAreErrorsNamingFileObjectAndFieldAndTheRestLoads) {
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("BadValues"));
    auto errors = logs.Errors();
    // Looks for a fragment in any logged error, so the checks below don't depend on the order of
    // the errors.
    auto has = [&](const std::string& text) {
        for (const auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("BadValues.json, object \"Player\", field \"health\": expected an integer, found a string"))
        << logs.Dump();
    EXPECT_TRUE(has("field \"unknownField\": unknown field of Health"));
    EXPECT_TRUE(has("dangling reference to object id 99"));
    EXPECT_TRUE(has("unknown component type \"NoSuchComponent\""));
    EXPECT_TRUE(logs.Contains("is outside"));  // speed -1: a warning only
    auto* player = engine::Runtime::Get().Find("Player");
    ASSERT_NE(player, nullptr);
    auto* h = player->GetComponent<Health>();
    EXPECT_EQ(h->health, 100);  // the bad value lost only itself
    EXPECT_EQ(h->title, "ok");
    EXPECT_NE(engine::Runtime::Get().Find("Still Loaded"), nullptr);
}

TEST_F(SceneLoaderTest, BrokenFileIsAClearErrorAndTheCurrentSceneStays) {
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("Basic"));
    // The file has to be parsed before the old scene is torn down, or this failure would leave no
    // scene at all.
    EXPECT_FALSE(engine::Runtime::Get().LoadSceneNow("Broken"));
    EXPECT_TRUE(logs.Contains("Broken.json\" is not valid JSON at line 1"));
    EXPECT_EQ(engine::Runtime::Get().activeScene()->name(), "Basic");
    EXPECT_FALSE(engine::Runtime::Get().LoadSceneNow("Nowhere"));
    EXPECT_TRUE(logs.Contains("Nowhere"));
}

TEST_F(SceneLoaderTest, SceneSwitchTearsDownTheOldSceneAndKeepsKeptObjects) {
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("Basic"));
    Step();
    auto& rt = engine::Runtime::Get();
    auto* keeper = rt.CreateObject("Keeper");
    auto* kept = keeper->AddComponent<Health>();
    rt.DontDestroyOnLoad(keeper);
    // A Ref can be asked whether its object still lives; a raw pointer to the old player would
    // dangle after the switch.
    engine::Ref<engine::GameObject> oldPlayer(rt.FindWithTag("Player"));
    ASSERT_TRUE(rt.LoadScene("BadValues"));
    EXPECT_EQ(rt.activeScene()->name(), "Basic");  // takes effect after this frame
    Step();
    EXPECT_EQ(rt.activeScene()->name(), "BadValues");
    EXPECT_FALSE(oldPlayer.IsValid());
    EXPECT_EQ(rt.Find("Keeper"), keeper);
    // The kept object is carried over, not created again, so the switch brings no second OnStart.
    EXPECT_EQ(kept->starts, 1);
}

TEST_F(SceneLoaderTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    auto& rt = engine::Runtime::Get();
    ASSERT_TRUE(rt.LoadSceneNow("BadValues"));
    auto op = rt.LoadSceneAsync("Basic");
    ASSERT_TRUE(op);
    // Must be cleared before the first step, or the load could activate the scene before the test
    // sees it held.
    op->allowSceneActivation = false;
    EXPECT_EQ(rt.LoadSceneAsync("Basic"), nullptr);  // one at a time
    Step(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(rt.activeScene()->name(), "BadValues");
    op->allowSceneActivation = true;
    // Once activation is allowed, a single frame finishes the load and switches the scene.
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(rt.activeScene()->name(), "Basic");
}

TEST_F(SceneLoaderTest, TemplateInstantiatedAtRunTimeIsCreatedAndStarted) {
    NewScene();
    auto* crate = engine::SceneLoader::InstantiateTemplate("Templates/Crate");
    ASSERT_NE(crate, nullptr);
    // As with loaded scenes, the instance gets its OnStart in the next frame.
    Step();
    EXPECT_EQ(crate->GetComponent<Health>()->starts, 1);
    EXPECT_EQ(engine::SceneLoader::InstantiateTemplate("Templates/Missing"), nullptr);
    EXPECT_TRUE(logs.Contains("Templates/Missing"));
}

TEST_F(SceneLoaderTest, AssetPathsAreConfinedToTheRoot) {
    EXPECT_FALSE(engine::Assets::Resolve("../secret").has_value());
    EXPECT_FALSE(engine::Assets::Resolve("/etc/passwd").has_value());
    // One step down and two up ends above the root, so it is not enough to look at the start of a
    // path. A single dot, as in the next line, goes nowhere and is accepted.
    EXPECT_FALSE(engine::Assets::Resolve("Tables/../../x").has_value());
    EXPECT_TRUE(engine::Assets::Resolve("Tables/./Loot").has_value());
    EXPECT_EQ(engine::Assets::Load<LootTable>("../Fixtures/Tables/Loot"), nullptr);
}

// The inner objects of a template instance have no scene ids; a reference reaches them by a path
// under the instance, with or without a component index.
TEST_F(SceneLoaderTest, AReferenceWithAPathReachesAnObjectInsideATemplateInstance) {
    // Object 2 reaches the lid twice: target names the object itself, door names the component at
    // index 0 on it.
    const engine::JsonValue doc = engine::JsonValue::parse(R"({"objects": [
        {"id": 1, "$template": "Templates/Crate", "name": "Crate B"},
        {"id": 2, "name": "Watcher", "components": [{"type": "Health", "fields": {
            "target": {"$ref": 1, "path": "Lid"}, "door": {"$ref": 1, "path": "Lid", "comp": 0}}}]}]})");
    engine::Scene& scene = NewScene();
    const engine::LoadReport report = engine::SceneLoader::LoadJson(doc, "Paths.json", scene);
    // The streamed text is evaluated only when the check fails, and then the list has at least one
    // entry, so front() is never called on an empty list.
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    engine::GameObject* crate = nullptr;
    engine::GameObject* watcher = nullptr;
    // Neither entry names a parent, so both are roots; the lid is not and has to be found through
    // the crate.
    for (engine::GameObject* root : scene.roots()) {
        if (root->name() == "Crate B") crate = root;
        if (root->name() == "Watcher") watcher = root;
    }
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(watcher, nullptr);
    engine::GameObject* lid = crate->Find("Lid");
    ASSERT_NE(lid, nullptr);
    const Health* h = watcher->GetComponent<Health>();
    EXPECT_EQ(h->target.Get(), lid);
    EXPECT_EQ(h->door.Get(), lid->GetComponent<Health>());
}

// A hostile scene document, the fragment its one error must hold, and what must still load.
struct HostileScene {
    // Doubles as the gtest case name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // One or more entries joined by commas, without the outer brackets. It can't be empty, since
    // the test appends a comma and one more object.
    const char* objects;  // the "objects" list
    const char* error;
    // Differs from the default only where the fault lies in a template, whose own file is then
    // named.
    const char* file = "Hostile.json";  // the file the error names
};

// Test listings show the case name, not the bytes of the case.
void PrintTo(const HostileScene& c, std::ostream* os) { *os << c.name; }

class HostileSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<HostileScene> {};

TEST_P(HostileSceneTest, IsAnErrorNamingFileObjectAndMemberAndTheRestLoads) {
    const HostileScene& c = GetParam();
    engine::JsonValue doc;
    // The sound object comes after the bad ones, so it loads only if the loader carries on past
    // the error. The text itself must be valid JSON; the faults are in the types and ranges of its
    // values.
    ASSERT_NO_THROW(doc = engine::JsonValue::parse(std::string("{\"objects\": [") + c.objects +
                                                   ", {\"id\": 900, \"name\": \"Still Loaded\", \"components\": "
                                                   "[{\"type\": \"Health\", \"fields\": {\"health\": 5}}]}]}"));
    engine::Scene& scene = NewScene();
    engine::LoadReport report;
    ASSERT_NO_THROW(report = engine::SceneLoader::LoadJson(doc, "Hostile.json", scene));
    // Has to stop the test here, because the checks below read the first error.
    ASSERT_FALSE(report.errors.empty()) << c.name;
    // One fault must give one message, with no follow-up errors caused by the same value.
    EXPECT_EQ(report.errors.size(), 1u) << report.errors.front();
    EXPECT_NE(report.errors.front().find(c.file), std::string::npos) << report.errors.front();
    EXPECT_NE(report.errors.front().find(c.error), std::string::npos) << report.errors.front();
    engine::GameObject* still = nullptr;
    for (engine::GameObject* root : scene.roots())
        if (root->name() == "Still Loaded") still = root;
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->GetComponent<Health>()->health, 5);
}

// Several numbers sit just past a type's limit and would turn into plausible values if simply
// cast: 4294967296 is 2^32 and becomes layer 0 in 32 bits, and 18446744073709551615 is 2^64 - 1,
// which becomes -1 as a signed 64-bit id. 1e39 and -3.5e38 fit a double but not a float, whose
// limit is about 3.4e38. List positions in messages count from 0, so the "x" in [1, "x", 3] is
// marks[1].
INSTANTIATE_TEST_SUITE_P(
    Documents, HostileSceneTest,
    ::testing::Values(
        HostileScene{"NameNotText", R"({"id": 1, "name": 5})", "\"name\" must be a string"},
        HostileScene{"TagNotText", R"({"id": 1, "name": "A", "tag": []})", "object \"A\": \"tag\" must be a string"},
        HostileScene{"HiddenNotBool", R"({"id": 1, "name": "A", "hidden": "yes"})", "\"hidden\" must be a boolean"},
        HostileScene{"LayerBeyondInt", R"({"id": 1, "name": "A", "layer": 4294967296})", "\"layer\" must be 0 to 31"},
        HostileScene{"IdBeyondInt64", R"({"id": 18446744073709551615, "name": "A"})", "\"id\" must be an integer"},
        HostileScene{"ParentNotId", R"({"id": 1, "name": "A", "parent": "root"})", "\"parent\" must be an object id"},
        HostileScene{"PositionBeyondFloat", R"({"id": 1, "name": "A", "position": [1e39, 0, 0]})",
                     "field \"position\": number out of range"},
        HostileScene{"FloatFieldBeyondFloat",
                     R"({"id": 1, "name": "A", "components": [{"type": "Health", "fields": {"speed": -3.5e38}}]})",
                     "object \"A\", field \"speed\": number out of range"},
        HostileScene{"EnumBeyondItsType",
                     R"({"id": 1, "name": "A", "components": [{"type": "Health", "fields": {"mood": 257}}]})",
                     "field \"mood\": integer out of range"},
        HostileScene{"ListItemOfWrongType",
                     R"({"id": 1, "name": "A", "components": [{"type": "Health", "fields": {"marks": [1, "x", 3]}}]})",
                     "field \"marks[1]\": expected a number"},
        HostileScene{"ComponentTypeNotText", R"({"id": 1, "name": "A", "components": [{"type": 7}]})",
                     "a component entry needs a \"type\""},
        HostileScene{"TemplateNameNotText", R"({"id": 1, "$template": "Templates/Crate", "name": {}})",
                     "\"name\" must be a string"},
        HostileScene{"OverridePathNumber",
                     R"({"id": 1, "$template": "Templates/Crate", "overrides": [{"path": 5, "type": "Health"}]})",
                     "the \"path\" of an override of Health must be a string"},
        HostileScene{"OverrideEnabledNotBool",
                     R"({"id": 1, "$template": "Templates/Crate", "overrides": [{"type": "Health", "enabled": 1}]})",
                     "\"enabled\" of the override of Health must be a boolean"},
        HostileScene{"ReferencePathNotText",
                     R"({"id": 1, "name": "A", "components": [{"type": "Health", "fields": {"target": {"$ref": 1, "path": 3}}}]})",
                     "field \"target\": the \"path\" of a reference must be a string"},
        HostileScene{"ReferencePathNowhere",
                     R"({"id": 1, "$template": "Templates/Crate"}, {"id": 2, "name": "B", "components": [{"type": "Health",
                         "fields": {"target": {"$ref": 1, "path": "Lid/Hinge"}}}]})",
                     "dangling reference to \"Lid/Hinge\" under object id 1"},
        HostileScene{"TemplateInsideItself", R"({"id": 1, "$template": "Templates/Loop"})",
                     "template \"Templates/Loop\" contains itself", "Templates/Loop.json"}),
    [](const ::testing::TestParamInfo<HostileScene>& info) { return std::string(info.param.name); });

// Goes through LoadSceneNow, so file reading, size limits and the logging of errors are covered
// too, which LoadJson on a parsed document skips.
class SceneFileTest : public SceneLoaderTest {
protected:
    // Writes a scene file under a fresh assets root and lists it as "Hostile".
    void WriteScene(const std::string& text) {
        const auto root = tempRoot / "assets";
        std::filesystem::create_directories(root / "Scenes");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // anything loads it. Binary mode keeps newlines as written.
        std::ofstream(root / "Scenes" / "Hostile.json", std::ios::binary) << text;
        // From here on the fixtures are out of reach, and the next line replaces the whole scene
        // list. A test that needs Basic must load it before calling WriteScene.
        engine::Assets::SetRoot(root);
        engine::Runtime::Get().SetSceneRegistry({{"Hostile", "Scenes/Hostile", 0}});
    }
};

TEST_F(SceneFileTest, NumberBeyondTheDoubleRangeIsAParseErrorNamingTheFileAndPlace) {
    WriteScene("{\"objects\": [\n  {\"id\": 1, \"position\": [1e400, 0, 0]}\n]}");
    EXPECT_FALSE(engine::Runtime::Get().LoadSceneNow("Hostile"));
    EXPECT_EQ(logs.Errors().size(), 1u) << logs.Dump();
    EXPECT_TRUE(logs.Contains("Hostile.json\" is not valid JSON at line 2, column 30: number overflow parsing '1e400'"))
        << logs.Dump();
}

TEST_F(SceneFileTest, ThousandsOfBadFieldsLogAFewAndACount) {
    // The ordered type writes keys in the order they were added, so bad0 to bad4 come first in the
    // file and are the ones logged in full.
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (int i = 0; i < 3000; ++i) fields["bad" + std::to_string(i)] = i;
    // In these nested braces a list made only of string-and-value pairs becomes an object, and
    // other lists become arrays.
    nlohmann::ordered_json doc = {{"objects", {{{"id", 1}, {"name", "A"}, {"components", {{{"type", "Health"}, {"fields", fields}}}}}}}};
    WriteScene(doc.dump());
    EXPECT_TRUE(engine::Runtime::Get().LoadSceneNow("Hostile"));
    // Five messages are kept and one line counts the rest: 3000 - 5 = 2995.
    EXPECT_EQ(logs.Errors().size(), engine::LoadMessages::Kept + 1) << logs.Dump();
    EXPECT_TRUE(logs.Contains("field \"bad0\": unknown field of Health"));
    EXPECT_FALSE(logs.Contains("field \"bad5\""));
    EXPECT_TRUE(logs.Contains("... and 2995 more errors"));
    EXPECT_NE(engine::Runtime::Get().Find("A"), nullptr);
}

TEST_F(SceneFileTest, FileOverTheSceneBoundIsOneErrorAndTheSceneStays) {
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("Basic"));
    // The padding alone fills the bound and the JSON around it adds 26 bytes, so the file is just
    // too large while still being valid JSON.
    WriteScene("{\"objects\": [], \"pad\": \"" + std::string(engine::Assets::MaxSceneBytes, 'x') + "\"}");
    EXPECT_FALSE(engine::Runtime::Get().LoadSceneNow("Hostile"));
    EXPECT_EQ(logs.Errors().size(), 1u) << logs.Dump().substr(0, 2000);
    EXPECT_TRUE(logs.Contains("-byte bound"));
    EXPECT_EQ(engine::Runtime::Get().activeScene()->name(), "Basic");
}

}  // namespace
