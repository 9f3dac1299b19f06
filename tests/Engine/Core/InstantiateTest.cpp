#include "Engine/Core/Component.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/TypeRegistry.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

struct Loot {
    std::string item;
    int count = 0;
    static void Reflect(engine::TypeBuilder<Loot>& type) {
        type.Field("item", &Loot::item);
        type.Field("count", &Loot::count);
    }
};

class Chest : public engine::Component {
public:
    int capacity = 4;
    engine::Ref<engine::GameObject> lid;
    engine::Ref<engine::GameObject> outside;
    std::vector<Loot> contents;
    static void Reflect(engine::TypeBuilder<Chest>& type) {
        type.Field("capacity", &Chest::capacity);
        type.Field("lid", &Chest::lid);
        type.Field("outside", &Chest::outside);
        type.Field("contents", &Chest::contents);
    }
};

class InstantiateTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TypeRegistry::Get().Add<Loot>("Loot");
        engine::TypeRegistry::Get().Add<Chest>("Chest");
    }
};

TEST_F(InstantiateTest, DeepCopyRemapsInnerReferencesAndKeepsOuterOnes) {
    auto* world = Spawn("World");
    auto* chest = Spawn("Chest");
    auto* lid = Spawn("Lid", chest);
    lid->SetTag("Lid");
    auto* c = chest->AddComponent<Chest>();
    c->capacity = 9;
    c->lid = lid;
    c->outside = world;
    c->contents = {{"scrap", 2}};

    auto* copy = engine::Instantiate(*chest);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Chest(Clone)");
    ASSERT_EQ(copy->childCount(), 1);
    auto* cc = copy->GetComponent<Chest>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->capacity, 9);
    EXPECT_EQ(cc->lid.Get(), copy->GetChild(0));
    EXPECT_EQ(copy->GetChild(0)->tag(), "Lid");
    EXPECT_EQ(cc->outside.Get(), world);
    ASSERT_EQ(cc->contents.size(), 1u);
    EXPECT_EQ(cc->contents[0].item, "scrap");
}

TEST_F(InstantiateTest, TransformsComposeThroughParents) {
    auto* parent = Spawn("P");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    auto* child = Spawn("C", parent);
    child->transform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns forward (+z) to the right (+x).
    EXPECT_TRUE(child->transform().position() == engine::Vector3(11, 0, 0));
    child->SetParent(nullptr, true);
    EXPECT_TRUE(child->transform().position() == engine::Vector3(11, 0, 0));
    EXPECT_EQ(child->Path(), "C");
}

TEST_F(InstantiateTest, FindByPathIgnoresInactiveAndChildFindIncludesThem) {
    auto* root = Spawn("UI");
    auto* panel = Spawn("Panel", root);
    Spawn("Button", panel);
    panel->SetActive(false);
    auto* scene = engine::Runtime::Get().activeScene();
    EXPECT_EQ(scene->FindByPath("UI/Panel/Button"), nullptr);
    EXPECT_NE(root->Find("Panel/Button"), nullptr);
    panel->SetActive(true);
    EXPECT_NE(scene->FindByPath("UI/Panel/Button"), nullptr);
}

}  // namespace
