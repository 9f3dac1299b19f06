/*
 * Checks copying of object trees with Instantiate, along with the transforms and path lookups that
 * depend on the hierarchy. The copy tests build a source tree with a Chest on its root,
 * instantiate it and inspect the new tree's names, references and order. Chest and Loot must be
 * registered first, which the fixture's SetUp does, since their Reflect functions name the fields.
 */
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

// Holds a plain value, a reference that a test can point inside the copied tree, one that it can
// point outside, and a list of structs, so one copy covers each kind of field.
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
    // The source's lid was its own child, so the copy must refer to its own child 0. World lies
    // outside the copied tree, so that reference stays as it was.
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
    // The parent's rotation turns the offset (0, 0, 1) into (1, 0, 0), and adding its position
    // (10, 0, 0) gives (11, 0, 0).
    child->transform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns forward (+z) to the right (+x).
    EXPECT_TRUE(child->transform().position() == engine::Vector3(11, 0, 0));
    // Passing true keeps the world position, so the detached child stays at (11, 0, 0) instead of
    // dropping to its local (0, 0, 1).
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
    // Button is active itself, but its inactive parent hides it from the scene-wide search. The
    // search from an object takes a path relative to that object, so it leaves out "UI".
    EXPECT_EQ(scene->FindByPath("UI/Panel/Button"), nullptr);
    EXPECT_NE(root->Find("Panel/Button"), nullptr);
    panel->SetActive(true);
    EXPECT_NE(scene->FindByPath("UI/Panel/Button"), nullptr);
}

// A row template whose list was wired into the template itself: copying it there would copy the
// copy, for ever. The copy is refused, logged, and the scene is left as it was.
struct InsideTargetCase {
    const char* name;
    const char* parentPath;  // relative to the template; empty: the template itself
};

class InstantiateInsideTest : public InstantiateTest, public ::testing::WithParamInterface<InsideTargetCase> {};

TEST_P(InstantiateInsideTest, ACopyIntoItsOwnSubtreeIsRefused) {
    auto* row = Spawn("Row");
    auto* label = Spawn("Label", row);
    Spawn("Icon", Spawn("Frame", label));
    row->AddComponent<Chest>()->lid = label;
    std::string path = GetParam().parentPath;
    auto* parent = path.empty() ? row : row->Find(path);
    ASSERT_NE(parent, nullptr);
    // The object count is taken before the attempts, so even a partial copy left behind would show
    // up.
    size_t before = engine::Runtime::Get().activeScene()->objects().size();

    EXPECT_EQ(engine::Instantiate(*row, parent), nullptr);
    EXPECT_EQ(engine::Runtime::Get().Instantiate(*row, {1, 2, 3}, engine::Quaternion::Identity(), parent), nullptr);
    EXPECT_EQ(engine::Runtime::Get().activeScene()->objects().size(), before);
    // Both overloads must refuse, with one message each, hence 2.
    EXPECT_EQ(logs.Count("cannot copy \"Row\" into \"" + parent->Path() + "\""), 2);
    Step();
}

// The targets cover every object in the Row tree, from the root down to the leaf, so a check of
// the direct parent alone would not pass.
INSTANTIATE_TEST_SUITE_P(Targets, InstantiateInsideTest,
                         ::testing::Values(InsideTargetCase{"Itself", ""}, InsideTargetCase{"Child", "Label"},
                                           InsideTargetCase{"Grandchild", "Label/Frame"},
                                           InsideTargetCase{"Leaf", "Label/Frame/Icon"}),
                         [](const ::testing::TestParamInfo<InsideTargetCase>& info) { return std::string(info.param.name); });

TEST_F(InstantiateTest, ACopyUnderTheSourcesOwnParentCopiesTheSubtreeOnceInOrder) {
    auto* list = Spawn("List");
    auto* row = Spawn("Row", list);
    auto* label = Spawn("Label", row);
    Spawn("Text", label);
    Spawn("Icon", row);
    row->AddComponent<Chest>()->lid = label;

    // List is the parent of Row and not part of its subtree, so this copy is allowed even though
    // the child list it extends also holds the source.
    auto* copy = engine::Instantiate(*row, list);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(list->childCount(), 2);
    // The copy is appended after the existing children, so Row keeps index 0.
    EXPECT_EQ(list->GetChild(1), copy);
    ASSERT_EQ(copy->childCount(), 2);
    EXPECT_EQ(copy->GetChild(0)->name(), "Label");
    EXPECT_EQ(copy->GetChild(1)->name(), "Icon");
    ASSERT_EQ(copy->GetChild(0)->childCount(), 1);
    EXPECT_EQ(copy->GetComponent<Chest>()->lid.Get(), copy->GetChild(0));
    // Created depth first, as a scene file would: scene-wide look-ups keep that order.
    std::vector<std::string> names;
    for (const auto& o : engine::Runtime::Get().activeScene()->objects()) names.push_back(o->name());
    // Only the root of the copy gets the "(Clone)" suffix; its descendants keep their names, and
    // Text comes before Icon because Label's subtree is finished first.
    EXPECT_EQ(names, (std::vector<std::string>{"List", "Row", "Label", "Text", "Icon", "Row(Clone)", "Label", "Text", "Icon"}));
}

}  // namespace
