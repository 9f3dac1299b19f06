#include "Engine/Core/Assets.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Core/TypeRegistry.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

class LootTable : public engine::Asset {
public:
    std::vector<std::string> items;
    float weight = 0;
    static void Reflect(engine::TypeBuilder<LootTable>& type) {
        type.Field("items", &LootTable::items);
        type.Field("weight", &LootTable::weight);
    }
};

class Health : public engine::Component {
public:
    int health = 100;
    float speed = 1;
    std::string title;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Health> door;
    std::shared_ptr<LootTable> table;
    int starts = 0;
    void OnStart() override { ++starts; }
    static void Reflect(engine::TypeBuilder<Health>& type) {
        type.Field("health", &Health::health);
        type.Field("speed", &Health::speed).Range(0.0001, 100);
        type.Field("title", &Health::title);
        type.Field("target", &Health::target);
        type.Field("door", &Health::door);
        type.Field("table", &Health::table);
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
        ASSERT_TRUE(engine::SceneLoader::ReadSceneList("Scenes/List", list, error)) << error;
        engine::Runtime::Get().SetSceneRegistry(list);
    }
};

TEST_F(SceneLoaderTest, LoadsObjectsComponentsReferencesAssetsAndTemplates) {
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("Basic"));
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
    EXPECT_EQ(crate->Find("Lid")->GetComponent<Health>()->health, 7);
}

TEST_F(SceneLoaderTest, WrongValuesAreErrorsNamingFileObjectAndFieldAndTheRestLoads) {
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("BadValues"));
    auto errors = logs.Errors();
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
    engine::Ref<engine::GameObject> oldPlayer(rt.FindWithTag("Player"));
    ASSERT_TRUE(rt.LoadScene("BadValues"));
    EXPECT_EQ(rt.activeScene()->name(), "Basic");  // takes effect after this frame
    Step();
    EXPECT_EQ(rt.activeScene()->name(), "BadValues");
    EXPECT_FALSE(oldPlayer.IsValid());
    EXPECT_EQ(rt.Find("Keeper"), keeper);
    EXPECT_EQ(kept->starts, 1);
}

TEST_F(SceneLoaderTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    auto& rt = engine::Runtime::Get();
    ASSERT_TRUE(rt.LoadSceneNow("BadValues"));
    auto op = rt.LoadSceneAsync("Basic");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    EXPECT_EQ(rt.LoadSceneAsync("Basic"), nullptr);  // one at a time
    Step(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(rt.activeScene()->name(), "BadValues");
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(rt.activeScene()->name(), "Basic");
}

TEST_F(SceneLoaderTest, TemplateInstantiatedAtRunTimeIsCreatedAndStarted) {
    NewScene();
    auto* crate = engine::SceneLoader::InstantiateTemplate("Templates/Crate");
    ASSERT_NE(crate, nullptr);
    Step();
    EXPECT_EQ(crate->GetComponent<Health>()->starts, 1);
    EXPECT_EQ(engine::SceneLoader::InstantiateTemplate("Templates/Missing"), nullptr);
    EXPECT_TRUE(logs.Contains("Templates/Missing"));
}

TEST_F(SceneLoaderTest, AssetPathsAreConfinedToTheRoot) {
    EXPECT_FALSE(engine::Assets::Resolve("../secret").has_value());
    EXPECT_FALSE(engine::Assets::Resolve("/etc/passwd").has_value());
    EXPECT_FALSE(engine::Assets::Resolve("Tables/../../x").has_value());
    EXPECT_TRUE(engine::Assets::Resolve("Tables/./Loot").has_value());
    EXPECT_EQ(engine::Assets::Load<LootTable>("../Fixtures/Tables/Loot"), nullptr);
}

}  // namespace
