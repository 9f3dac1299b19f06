#include "Engine/Core/Component.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/TypeRegistry.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> journal;

class Probe : public engine::Component {
public:
    std::string label = "probe";
    void OnFrame() override { journal.push_back(label); }
};

class EarlyProbe : public Probe {};

class AfterProbe : public engine::Component {
public:
    void OnAfterFrame() override { journal.push_back("after"); }
};

// Runs `action` from its own frame callback on one chosen frame. Created first, it runs before
// the probes in the frame stage, so what it does lands in the middle of the stage.
class Actor : public engine::Component {
public:
    std::function<void()> action;
    bool armed = false;
    void OnFrame() override {
        if (!armed || !action) return;
        armed = false;
        action();
    }
};

class Thrower : public engine::Component {
public:
    void OnFrame() override {
        journal.push_back("thrower");
        throw std::runtime_error("kaboom");
    }
};

// Replaces the scene it belongs to from inside its own frame callback.
class SceneSwitcher : public engine::Component {
public:
    void OnFrame() override {
        journal.push_back("switcher");
        engine::Runtime::Get().CreateScene("Next");  // frees this component: touch nothing after
    }
};

class FrameStageTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
        engine::TypeRegistry::Get().Add<EarlyProbe>("EarlyProbe").priority = -10;
    }
    Probe* AddProbe(engine::GameObject* o, std::string label) {
        auto* p = o->AddComponent<Probe>();
        p->label = std::move(label);
        return p;
    }
    // The journal of one frame.
    std::vector<std::string> StepAndTake() {
        journal.clear();
        Step();
        return journal;
    }
};

// A change made by an earlier component in the middle of the frame stage, and whether the probe it
// touches is called in that frame and in the next one.
struct MidStageCase {
    const char* name;
    std::function<void(Probe& target, engine::GameObject& holder, engine::GameObject& shelf)> before;  // a frame earlier
    std::function<void(Probe& target, engine::GameObject& holder, engine::GameObject& shelf)> during;
    bool calledThatFrame;
    bool calledNextFrame;
};

class FrameStageMidStageTest : public FrameStageTest, public ::testing::WithParamInterface<MidStageCase> {};

TEST_P(FrameStageMidStageTest, ALaterComponentSeesTheChangeInTheSameStage) {
    const MidStageCase& c = GetParam();
    auto* actor = Spawn("Actor")->AddComponent<Actor>();
    auto* shelf = Spawn("Shelf");
    shelf->SetActive(false);
    auto* holder = Spawn("Holder");
    auto* target = AddProbe(Spawn("Target", holder), "target");
    AddProbe(Spawn("Bystander"), "bystander");
    Step();  // starts
    if (c.before) c.before(*target, *holder, *shelf);
    Step();
    actor->action = [&] { c.during(*target, *holder, *shelf); };
    actor->armed = true;

    std::vector<std::string> expected;
    if (c.calledThatFrame) expected.push_back("target");
    expected.push_back("bystander");
    EXPECT_EQ(StepAndTake(), expected);

    expected.clear();
    if (c.calledNextFrame) expected.push_back("target");
    expected.push_back("bystander");
    EXPECT_EQ(StepAndTake(), expected);
}

using engine::GameObject;

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameStageMidStageTest,
    ::testing::Values(
        MidStageCase{"Disabled", nullptr, [](Probe& t, GameObject&, GameObject&) { t.SetEnabled(false); }, false, false},
        MidStageCase{"ReEnabled", [](Probe& t, GameObject&, GameObject&) { t.SetEnabled(false); },
                     [](Probe& t, GameObject&, GameObject&) { t.SetEnabled(true); }, true, true},
        MidStageCase{"ObjectDeactivated", nullptr,
                     [](Probe& t, GameObject&, GameObject&) { t.gameObject().SetActive(false); }, false, false},
        MidStageCase{"ParentDeactivated", nullptr, [](Probe&, GameObject& h, GameObject&) { h.SetActive(false); },
                     false, false},
        MidStageCase{"ParentReactivated", [](Probe&, GameObject& h, GameObject&) { h.SetActive(false); },
                     [](Probe&, GameObject& h, GameObject&) { h.SetActive(true); }, true, true},
        MidStageCase{"MovedUnderAnInactiveParent", nullptr,
                     [](Probe& t, GameObject&, GameObject& s) { t.gameObject().SetParent(&s); }, false, false},
        MidStageCase{"ComponentDestroyed", nullptr, [](Probe& t, GameObject&, GameObject&) { engine::Destroy(&t); },
                     true, false},
        MidStageCase{"ObjectDestroyed", nullptr, [](Probe&, GameObject& h, GameObject&) { engine::Destroy(&h); }, true,
                     false}),
    [](const ::testing::TestParamInfo<MidStageCase>& info) { return std::string(info.param.name); });

TEST_F(FrameStageTest, ComponentsAddedDuringAStageStartNextFrameInPriorityOrder) {
    auto* actor = Spawn("Actor")->AddComponent<Actor>();
    auto* host = Spawn("Host");
    AddProbe(host, "old");
    Step();
    actor->action = [&] {
        AddProbe(host, "new");
        host->AddComponent<EarlyProbe>()->label = "early";
    };
    actor->armed = true;
    EXPECT_EQ(StepAndTake(), (std::vector<std::string>{"old"}));
    EXPECT_EQ(StepAndTake(), (std::vector<std::string>{"early", "old", "new"}));
}

TEST_F(FrameStageTest, AThrowingCallbackIsLoggedEachFrameAndItsNeighboursStillRun) {
    expectExceptions = true;
    AddProbe(Spawn("Before"), "before");
    Spawn("Bad")->AddComponent<Thrower>();
    AddProbe(Spawn("After"), "after");
    Step();
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(StepAndTake(), (std::vector<std::string>{"before", "thrower", "after"}));
    EXPECT_EQ(logs.Count("kaboom"), 4);
}

// Destroyed components leave holes that are swept later; the survivors must still be found by
// their own entry afterwards, or a disable would silence the wrong one.
TEST_F(FrameStageTest, SurvivorsOfASweepKeepTheirOrderAndTheirOwnFlags) {
    std::vector<Probe*> probes;
    for (int i = 0; i < 100; ++i) probes.push_back(AddProbe(Spawn("P" + std::to_string(i)), std::to_string(i)));
    Step();
    std::vector<Probe*> survivors;
    for (int i = 0; i < 100; ++i) {
        if (i % 5 == 0) {
            survivors.push_back(probes[static_cast<size_t>(i)]);
        } else {
            engine::Destroy(&probes[static_cast<size_t>(i)]->gameObject());
        }
    }
    Step();
    survivors[1]->SetEnabled(false);
    survivors[10]->gameObject().SetActive(false);
    std::vector<std::string> expected;
    for (Probe* p : survivors)
        if (p != survivors[1] && p != survivors[10]) expected.push_back(p->label);
    EXPECT_EQ(StepAndTake(), expected);

    survivors[1]->SetEnabled(true);
    survivors[10]->gameObject().SetActive(true);
    expected.clear();
    for (Probe* p : survivors) expected.push_back(p->label);
    EXPECT_EQ(StepAndTake(), expected);
}

// An entry with a priority goes before entries made earlier, moving them: each still answers for
// its own component.
TEST_F(FrameStageTest, AnEarlierPriorityInsertedLaterMovesNoFlagOntoTheWrongComponent) {
    auto* a = AddProbe(Spawn("A"), "a");
    AddProbe(Spawn("B"), "b");
    Step();
    Spawn("E")->AddComponent<EarlyProbe>()->label = "early";
    EXPECT_EQ(StepAndTake(), (std::vector<std::string>{"early", "a", "b"}));
    a->SetEnabled(false);
    EXPECT_EQ(StepAndTake(), (std::vector<std::string>{"early", "b"}));
}

// A type that keeps the base frame callback leaves that stage but keeps the ones it overrides.
TEST_F(FrameStageTest, ATypeLeavesOnlyTheStagesItDoesNotOverride) {
    auto* o = Spawn("A");
    o->AddComponent<AfterProbe>();
    AddProbe(o, "frame");
    Step();
    for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(StepAndTake(), (std::vector<std::string>{"frame", "after"}));
}

TEST_F(FrameStageTest, ASceneReplacedFromAFrameCallbackEndsTheStageForItsObjects) {
    AddProbe(Spawn("First"), "first");
    Spawn("Switcher")->AddComponent<SceneSwitcher>();
    AddProbe(Spawn("Later"), "later");
    Step();  // starts, then the switch
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "switcher"}));
    ASSERT_NE(engine::Runtime::Get().activeScene(), nullptr);
    EXPECT_EQ(engine::Runtime::Get().activeScene()->name(), "Next");
    EXPECT_TRUE(StepAndTake().empty());
}

}  // namespace
