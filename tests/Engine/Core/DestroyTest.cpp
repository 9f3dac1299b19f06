/*
 * Checks how long a destroyed object or component still exists. Destroy without a delay marks its
 * target, and the end of the next Step() removes it, after which lookups and Ref handles find
 * nothing. The tests spawn objects through the fixture, destroy them, step, then compare handles
 * or the shared journal that Noted's callbacks append to. The journal outlives a single test, so
 * SetUp empties it.
 */
#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Runtime.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> journal;

class Noted : public engine::Component {
public:
    std::string label;
    void OnDisable() override { journal.push_back(label + ".disable"); }
    void OnDestroy() override { journal.push_back(label + ".destroy"); }
};

class Marker : public engine::Component {};

class DestroyTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
    }
};

TEST_F(DestroyTest, DestroyedObjectAnswersLookupsUntilEndOfFrameThenIsNoneEverywhere) {
    auto* o = Spawn("Crate");
    auto* marker = o->AddComponent<Marker>();
    engine::Ref<engine::GameObject> ref(o);
    engine::Ref<Marker> compRef(marker);
    Step();

    engine::Destroy(o);
    EXPECT_TRUE(o->IsPendingDestroy());
    EXPECT_EQ(engine::FindObjectOfType<Marker>(), marker);
    EXPECT_EQ(engine::Runtime::Get().Find("Crate"), o);
    EXPECT_TRUE(ref.IsValid());

    Step();  // destruction takes effect at the end of this frame
    EXPECT_EQ(engine::FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(engine::Runtime::Get().Find("Crate"), nullptr);
    EXPECT_FALSE(ref.IsValid());
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(compRef == nullptr);
    // An expired handle equals both nullptr and a default-constructed handle, so callers may test
    // for either.
    EXPECT_TRUE(ref == engine::Ref<engine::GameObject>());
}

TEST_F(DestroyTest, SubtreeGetsNoticesChildrenBeforeParents) {
    auto* p = Spawn("P");
    auto* c = Spawn("C", p);
    p->AddComponent<Noted>()->label = "p";
    c->AddComponent<Noted>()->label = "c";
    Step();
    engine::Destroy(p);
    engine::Destroy(p);  // twice does no harm
    Step();
    // Each component gets its disable notice right before its own destroy notice; the disables are
    // not gathered into a pass of their own.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable", "c.destroy", "p.disable", "p.destroy"}));
}

TEST_F(DestroyTest, DelayedDestroyWaitsForScaledTime) {
    auto* o = Spawn("Corpse");
    engine::Ref<engine::GameObject> ref(o);
    Step();
    engine::Destroy(o, 0.5f);
    EXPECT_FALSE(o->IsPendingDestroy());
    Step(29);  // 29/60 s < 0.5 s
    EXPECT_TRUE(ref.IsValid());
    // The 30th step brings the wait to 30/60 = 0.5 s, and the object is gone by the end of that
    // same frame.
    Step(1);
    EXPECT_FALSE(ref.IsValid());
}

TEST_F(DestroyTest, DestroyingAComponentLeavesTheObject) {
    auto* o = Spawn("Door");
    auto* n = o->AddComponent<Noted>();
    n->label = "n";
    engine::Ref<Noted> ref(n);
    Step();
    engine::Destroy(n);
    Step();
    EXPECT_FALSE(ref.IsValid());
    // The object is still used after the frame, so removing a component must leave its owner
    // alive.
    EXPECT_EQ(o->GetComponent<Noted>(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"n.disable", "n.destroy"}));
}

TEST_F(DestroyTest, DestroyNoticeOnlyForCreatedComponents) {
    auto* o = Spawn("Sleeper");
    o->SetActive(false);
    // Added to an inactive object, the component never gets OnCreate, so no teardown notice is
    // due.
    o->AddComponent<Noted>()->label = "s";
    engine::Destroy(o);
    Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(DestroyTest, HandleSlotReuseDoesNotResurrectOldHandles) {
    auto* a = Spawn("A");
    engine::Ref<engine::GameObject> old(a);
    engine::Destroy(a);
    Step();
    auto* b = Spawn("B");  // likely reuses the slot
    EXPECT_FALSE(old.IsValid());
    EXPECT_NE(old.Get(), b);
    // A handle must identify more than its slot, or the old one would now equal a handle to B.
    EXPECT_NE(engine::Ref<engine::GameObject>(b), old);
}

}  // namespace
